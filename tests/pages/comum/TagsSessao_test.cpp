// The master template's session tags.

#include "pages/comum/TagsSessao.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

class TagsSessaoTest : public ::testing::Test {
protected:
    // The user name holds angle brackets and the trade name an ampersand, so escaping shows in the
    // expected values; the 14-digit CPFCNPJ takes the CNPJ picture.
    TagsSessaoTest()
    {
        sistema.Usuario->Codigo = 5;
        sistema.Usuario->Tipo = 2;
        sistema.Usuario->Nome = "Maria <Souza>";
        sistema.Usuario->Email = "maria@exemplo.com.br";
        sistema.Usuario->Foto = "/users/maria.jpg";
        sistema.Assinante->Codigo = 3;
        sistema.Assinante->Nome = "Horizonte Bebidas Ltda";
        sistema.Assinante->Fantasia = "Horizonte & Cia";
        sistema.Assinante->CPFCNPJ = "11222333000181";
    }

    // The value a tag gets, starting from the empty text as the template processor does.
    std::string Tag(const std::string& tag, const std::string& titulo = "Início")
    {
        // `tratada` keeps whether PreencheTagSessao claimed the tag, so a test can tell a handled
        // empty value from an ignored tag.
        std::string valor;
        tratada = PreencheTagSessao(tag, titulo, sistema, menuHtml, valor);
        return valor;
    }

    TSistema sistema;
    // Passed through unescaped: the MenuLateral tag returns it exactly as given.
    std::string menuHtml = "<li class=\"nav-item\"><a href=\"#\">Início</a></li>";
    bool tratada = false;
};

TEST_F(TagsSessaoTest, FillsEachSessionTagEscaped)
{
    EXPECT_EQ(Tag("AppTitulo"), "Vendrasol");
    EXPECT_EQ(Tag("AppForm", "Cadastro <de> Assinantes"), "Cadastro &lt;de&gt; Assinantes");
    EXPECT_EQ(Tag("Usuario_Nome"), "Maria &lt;Souza&gt;");
    EXPECT_EQ(Tag("Usuario_Email"), "maria@exemplo.com.br");
    EXPECT_EQ(Tag("MenuLateral"), menuHtml);  // HTML already
    // The subscriber tag prefixes " - " and prefers the trade name Fantasia, with "&" escaped to
    // "&amp;".
    EXPECT_EQ(Tag("Assinante_Nome"), " - Horizonte &amp; Cia");
    // The tag name is upper case here; 11222333000181 becomes 11.222.333/0001-81.
    EXPECT_EQ(Tag("ASSINANTE_CNPJ"), "11.222.333/0001-81");
}

TEST_F(TagsSessaoTest, PhotoTagsWrapTheAddressInTheirMarkup)
{
    EXPECT_EQ(Tag("Usuario_Foto"), "<img src=\"/users/maria.jpg\" alt=\"...\" class=\"avatar-img rounded-circle\">");
    EXPECT_EQ(Tag("Usuario_Foto2"),
              "<div class=\"avatar-lg\"><img src=\"/users/maria.jpg\" alt=\"image profile\" "
              "class=\"avatar-img rounded\"></div>");
    // A quote in the photo address is escaped to &quot;, so the text stays inside the src
    // attribute.
    sistema.Usuario->Foto = "x\" onerror=\"alert(1)";
    EXPECT_EQ(Tag("Usuario_Foto"),
              "<img src=\"x&quot; onerror=&quot;alert(1)\" alt=\"...\" class=\"avatar-img rounded-circle\">");
}

TEST_F(TagsSessaoTest, SubscriberNameFallsBackToTheLegalNameWhenTheTradeNameIsBlank)
{
    // A trade name of only spaces counts as blank, so the legal name is used; the next case shows
    // the legal name is trimmed too.
    sistema.Assinante->Fantasia = "   ";
    EXPECT_EQ(Tag("Assinante_Nome"), " - Horizonte Bebidas Ltda");
    sistema.Assinante->Nome = "  Pereira Pneus  ";
    sistema.Assinante->Fantasia = "";
    EXPECT_EQ(Tag("Assinante_Nome"), " - Pereira Pneus");
}

TEST_F(TagsSessaoTest, AdministratorWithoutSubscriberGetsEmptySubscriberTags)
{
    *sistema.Assinante = TAssinante{};
    EXPECT_EQ(Tag("Assinante_Nome"), "");
    EXPECT_TRUE(tratada);
    EXPECT_EQ(Tag("ASSINANTE_CNPJ"), "");
}

TEST_F(TagsSessaoTest, DocumentPictureDependsOnTheLength)
{
    // Fourteen digits take the CNPJ picture, eleven the CPF picture, and empty text stays empty.
    EXPECT_EQ(FormataDocumentoAssinante("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(FormataDocumentoAssinante("12345678909"), "123.456.789-09");
    EXPECT_EQ(FormataDocumentoAssinante(""), "");
}

TEST_F(TagsSessaoTest, SecondTitleIsThePartAfterTheFirstBar)
{
    // Without a bar the whole title is returned; otherwise everything after the first bar, so a
    // trailing bar yields empty text.
    EXPECT_EQ(Tag("TituloForm2", "Cadastro de Notificações"), "Cadastro de Notificações");
    EXPECT_EQ(Tag("TituloForm2", "Vendrasol|Base|NCM"), "Base|NCM");
    EXPECT_EQ(Tag("TituloForm2", "Início|"), "");
}

TEST_F(TagsSessaoTest, OtherTagsAreLeftAloneAndNamesAreCaseSensitive)
{
    // Wrong-case names, tags of other handlers and the empty name return false and leave the value
    // untouched.
    for (const char* tag : {"apptitulo", "Usuario_nome", "PageContent", "Sistema_Notificacoes", ""}) {
        std::string valor = "antes";
        EXPECT_FALSE(PreencheTagSessao(tag, "Início", sistema, menuHtml, valor)) << tag;
        EXPECT_EQ(valor, "antes") << tag;
    }
}

}  // namespace
}  // namespace vs
