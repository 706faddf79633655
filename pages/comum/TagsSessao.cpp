/*
 * Fills the master template's session tags from the session's system record. PreencheTagSessao
 * picks the tag by its exact name and builds the value with helpers. They escape each text for
 * where it lands, element text or an img src attribute. The subscriber's document goes through a
 * CPF or CNPJ mask chosen by its length.
 */
#include "pages/comum/TagsSessao.h"

#include "platform/rtl/Escape.h"
#include "platform/rtl/MaskUtils.h"
#include "platform/rtl/Text.h"

namespace vs {
namespace {

// " - " and the trade name (or the legal name when it has none) of a chosen subscriber;
// nothing when none is chosen.
bool NomeAssinante(const TAssinante& assinante, std::string& valor)
{
    // A blank name means no subscriber is chosen. `valor` is then left untouched, though
    // PreencheTagSessao still returns true for this tag.
    const std::string nome = Trim(assinante.Nome);
    if (nome.empty())
        return false;
    const std::string fantasia = Trim(assinante.Fantasia);
    // The prefix is escaped with the name: name "Loja" with Fantasia "A&B" gives " - A&amp;B".
    valor = HtmlEscape(" - " + (fantasia.empty() ? nome : fantasia));
    return true;
}

std::string Foto(const std::string& foto)
{
    return "<img src=\"" + HtmlEscape(foto) + "\" alt=\"...\" class=\"avatar-img rounded-circle\">";
}

std::string FotoGrande(const std::string& foto)
{
    return "<div class=\"avatar-lg\"><img src=\"" + HtmlEscape(foto) +
           "\" alt=\"image profile\" class=\"avatar-img rounded\"></div>";
}

// The part of the title after its first "|"; the whole title when it has none.
std::string TituloAposBarra(const std::string& titulo)
{
    // "Cadastro|Clientes" gives "Clientes"; only the first bar splits, so "a|b|c" gives "b|c".
    const auto barra = titulo.find('|');
    return barra == std::string::npos ? titulo : titulo.substr(barra + 1);
}

}  // namespace

std::string FormataDocumentoAssinante(const std::string& cpfcnpj)
{
    if (cpfcnpj.empty())
        return {};
    // Length is counted in code points, not bytes. Fourteen digits take the CNPJ mask and eleven
    // the CPF mask.
    if (Utf8ToUtf32(cpfcnpj).size() > 11)
        return FormatMaskText("00\\.000\\.000\\/0000\\-00;0;", cpfcnpj);
    return FormatMaskText("000\\.000\\.000\\-00;0;", cpfcnpj);
}

bool PreencheTagSessao(const std::string& tag, const std::string& tituloPagina, const TSistema& sistema,
                       const std::string& menuHtml, std::string& valor)
{
    // Dereferenced before any tag is compared, so every call needs a user record, even for tags
    // that never use it.
    const TUsuario& usuario = *sistema.Usuario;
    // The subscriber tags dereference sistema.Assinante, so those tags need a subscriber record.
    if (tag == "AppTitulo")
        valor = HtmlEscape(sistema.Nome);
    else if (tag == "AppForm")
        valor = HtmlEscape(tituloPagina);
    else if (tag == "ASSINANTE_CNPJ")
        valor = HtmlEscape(FormataDocumentoAssinante(sistema.Assinante->CPFCNPJ));
    else if (tag == "Assinante_Nome")
        NomeAssinante(*sistema.Assinante, valor);
    else if (tag == "MenuLateral")
        valor = menuHtml;
    else if (tag == "Usuario_Nome")
        valor = HtmlEscape(usuario.Nome);
    else if (tag == "Usuario_Email")
        valor = HtmlEscape(usuario.Email);
    else if (tag == "Usuario_Foto")
        valor = Foto(usuario.Foto);
    else if (tag == "Usuario_Foto2")
        valor = FotoGrande(usuario.Foto);
    else if (tag == "TituloForm2")
        valor = HtmlEscape(TituloAposBarra(tituloPagina));
    else
        return false;
    return true;
}

}  // namespace vs
