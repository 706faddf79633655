// The base page in a session: the master template's tags, the notification drop-down
// and the action channel with the access rule of "Menu", through the web layer's
// request handling as the browser drives it.

#include "pages/comum/Padrao.h"

#include "tests/pages/PaginaWebFixture.h"
#include "core/UserSession.h"

#include <filesystem>

namespace vs {
namespace {

namespace fs = std::filesystem;

// A page with a handler of its own that acts on "CRUD" actions, as the list pages do.
class TfrmPaginaProva : public TfrmPadrao {
public:
    // The handler is registered under the name the web layer dispatches the action button's click
    // to; the page reaches it only through that name.
    TfrmPaginaProva() : TfrmPadrao("TfrmPaginaProva")
    {
        RegisterHandler("IWBTNACAOAsyncClick", &TfrmPaginaProva::IWBTNACAOAsyncClick);
    }
    // Static so a test can read what the page's handler saw after the request returns; SetUp
    // clears it because it outlives each test.
    inline static std::vector<std::string> acoesVistas;

private:
    void IWBTNACAOAsyncClick()
    {
        // The base handling decides first; by the tests below, only a complete "CRUD|letter|key"
        // action goes on to the page, while "Menu", "LiberaAcesso" and malformed actions stop
        // here.
        if (!TrataAcaoPadrao())
            return;
        // Records letter and key as the base handling left them in the session, e.g. "CRUD|X| 7"
        // gives "X| 7".
        acoesVistas.push_back(UserSession()->Acao + "|" + UserSession()->Chave);
    }
};

class PadraoTest : public test::PaginaWebFixture {
protected:
    // The repository's form texts and templates, and the test page's own.
    static void SetUpTestSuite()
    {
        // The base suite setup runs first; the teardown releases the folder before the base
        // teardown, in reverse order.
        PaginaWebFixture::SetUpTestSuite();
        // The repository's forms and templates are copied into a throw-away folder so the test
        // page's own files can be added beside them without touching the source tree.
        conteudo_ = std::make_unique<test::TempFolder>();
        const fs::path raiz = conteudo_->Path();
        fs::create_directories(raiz / "forms");
        fs::create_directories(raiz / "templates");
        for (const auto& f : fs::directory_iterator(VS_SOURCE_DIR "/forms"))
            fs::copy_file(f.path(), raiz / "forms" / f.path().filename());
        // Only regular files of the templates folder are copied; any other entry there is skipped.
        for (const auto& f : fs::directory_iterator(VS_SOURCE_DIR "/templates"))
            if (f.is_regular_file()) fs::copy_file(f.path(), raiz / "templates" / f.path().filename());
        // The title carries a "|" and a "<" so the draw test can check how the title is split and
        // escaped: the whole title goes to <title>, the part after the "|" to the heading.
        conteudo_->WriteFile("forms/frmPaginaProva.json",
                             R"({"class": "TfrmPaginaProva", "inherits": "frmPadrao", "Title": "Prova|de <página>"})");
        conteudo_->WriteFile("templates/frmPaginaProva.html", "<p id=\"prova\">prova</p>");
    }
    static void TearDownTestSuite()
    {
        conteudo_.reset();
        PaginaWebFixture::TearDownTestSuite();
    }

    void SetUp() override
    {
        PaginaWebFixture::SetUp();
        TfrmPaginaProva::acoesVistas.clear();
        // Removes notifications left by other tests, so the drop-down starts with nothing unread.
        Exec("DELETE FROM NOTIFICACOES");
    }

    std::string AbreProva()
    {
        // Opens the test page from the copied forms and templates and returns the HTML of its
        // first draw.
        return AbrePagina<TfrmPaginaProva>(conteudo_->Path() + "/forms", conteudo_->Path() + "/templates");
    }

    inline static std::unique_ptr<test::TempFolder> conteudo_;
};

TEST_F(PadraoTest, DrawFillsTheSessionTagsOfTheMasterTemplate)
{
    // Prepara fills the session before the page opens; code 1 counts as signed in.
    Prepara = [](TfrmUserSession& s) {
        s.Sistema->Usuario->Codigo = 1;
        s.Sistema->Usuario->Tipo = 2;
        s.Sistema->Usuario->Nome = "Ana <Admin>";
        s.Sistema->Usuario->Email = "ana@exemplo.com.br";
        s.Sistema->Usuario->Foto = "/users/ana.jpg";
        s.Sistema->Assinante->Nome = "Lima Moda Ltda";
        s.Sistema->Assinante->CPFCNPJ = "11222333000181";
        s.MenuHtml = "<li class=\"nav-item\" id=\"menu-prova\"></li>";
    };
    const std::string html = AbreProva();
    // "Prova|de <página>" appears whole and escaped in <title>, after "Vendrasol | ".
    EXPECT_NE(html.find("<title>Vendrasol | Prova|de &lt;página&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find(">de &lt;página&gt;</h1>"), std::string::npos);
    EXPECT_NE(html.find("Ana &lt;Admin&gt;"), std::string::npos);
    // The raw name must not appear at all, so no tag writes it unescaped.
    EXPECT_EQ(html.find("Ana <Admin>"), std::string::npos);
    EXPECT_NE(html.find("ana@exemplo.com.br"), std::string::npos);
    EXPECT_NE(html.find("<img src=\"/users/ana.jpg\" alt=\"...\" class=\"avatar-img rounded-circle\">"),
              std::string::npos);
    EXPECT_NE(html.find(" - Lima Moda Ltda"), std::string::npos);
    // The 14 digits "11222333000181" are drawn with the mask 2.3.3/4-2: "11.222.333/0001-81".
    EXPECT_NE(html.find("11.222.333/0001-81"), std::string::npos);
    EXPECT_NE(html.find("<li class=\"nav-item\" id=\"menu-prova\"></li>"), std::string::npos);
    EXPECT_NE(html.find("Você não possui novas notificações"), std::string::npos);
    EXPECT_NE(html.find("<p id=\"prova\">prova</p>"), std::string::npos);
    // No "{%" left means every tag of the master template was replaced.
    EXPECT_EQ(html.find("{%"), std::string::npos);
}

TEST_F(PadraoTest, DropDownIsBuiltAnewAtEveryDraw)
{
    Entra(1, 1);
    EXPECT_NE(AbreProva().find("Você não possui novas notificações"), std::string::npos);
    Exec("INSERT INTO NOTIFICACOES (NTF_DATAREGISTRO, NTF_TITULO, NTF_STATUS) VALUES (NOW(), 'Nova & útil', 0)");
    // Only a redraw, without reopening the page, and it already shows the new row: the drop-down
    // is queried again at each draw rather than kept from the first.
    const std::string html = Desenha();
    EXPECT_NE(html.find("<span class=\"notification\">1</span>"), std::string::npos);
    EXPECT_NE(html.find("Nova &amp; útil"), std::string::npos);
}

// A bell left out would read as "no new notifications": it stays, marked, and its
// drop-down says why it lists nothing.
TEST_F(PadraoTest, DropDownFailureKeepsTheBellWithTheReasonAndThePageStillDraws)
{
    Entra(1, 1);
    // Renaming the table makes the drop-down's query fail; it is renamed back before any
    // expectation, so a failed check cannot leave the table missing for later tests.
    Exec("RENAME TABLE NOTIFICACOES TO NOTIFICACOES_FORA");
    const std::string html = AbreProva();
    Exec("RENAME TABLE NOTIFICACOES_FORA TO NOTIFICACOES");
    const std::string motivo = "Não foi possível carregar as notificações. O banco de dados recusou a operação.";
    // The bell stays, with a "!" badge of class vs-notificacoes-falha whose title holds the
    // reason.
    EXPECT_NE(html.find("<i class=\"fa fa-bell\"></i><span class=\"notification vs-notificacoes-falha\" title=\"" +
                        motivo + "\">!</span></a>"),
              std::string::npos);
    EXPECT_NE(html.find("<div class=\"dropdown-title vs-notificacoes-falha\">" + motivo + "</div>"), std::string::npos);
    // The server's message names the renamed table; its absence shows that only the fixed sentence
    // reaches the page.
    EXPECT_EQ(html.find("NOTIFICACOES_FORA"), std::string::npos);  // the server's text stays out
    EXPECT_NE(html.find("<p id=\"prova\">prova</p>"), std::string::npos);
}

// What a "Menu" action did to the session.
enum class TDestino { Fica, Navega, Sai };

struct CasoMenu {
    const char* descricao;
    int codigo;
    int tipo;
    // Names of the pages the user's menu offers; an empty list still leaves the pages every
    // signed-in user may open.
    std::vector<std::string> menu;
    const char* acao;
    TDestino destino;
    // Checked only when not empty: the "Notificacoes" case sets no class and checks just the
    // reload and the live session.
    const char* pagina;  // class of the page opened (Navega); empty: none opens
};

class MenuTest : public PadraoTest, public ::testing::WithParamInterface<CasoMenu> {};

TEST_P(MenuTest, OpensOnlyWhatTheAccessRuleAllows)
{
    const CasoMenu& c = GetParam();
    // Code 0 stands for a user who is not signed in, as the first two cases use it.
    Entra(c.codigo, c.tipo, c.menu);
    AbreProva();
    // Kept to prove that a refused action leaves the very same page object active.
    TIWAppForm* antes = PaginaAtiva();
    const nlohmann::json resposta = EnviaAcao(c.acao);

    switch (c.destino) {
    case TDestino::Fica:
        // A refused action answers with ordinary updates and no navigation.
        EXPECT_TRUE(resposta.contains("updates")) << resposta.dump();
        EXPECT_EQ(PaginaAtiva(), antes);
        break;
    case TDestino::Navega:
        EXPECT_EQ(resposta.value("reload", false), true) << resposta.dump();
        ASSERT_NE(Sessao(), nullptr);
        if (*c.pagina) {
            ASSERT_NE(PaginaAtiva(), nullptr);
            EXPECT_EQ(PaginaAtiva()->ClassName(), c.pagina);
        }
        break;
    case TDestino::Sai:
        // "Sair" answers with a redirect to "/" and ends the session, so Sessao() is null
        // afterwards.
        EXPECT_EQ(resposta.value("redirect", ""), "/") << resposta.dump();
        EXPECT_EQ(Sessao(), nullptr);
        break;
    }
    // No "Menu" action, allowed or not, reaches the page's own handler.
    EXPECT_TRUE(TfrmPaginaProva::acoesVistas.empty());
}

const std::vector<std::string> kMenuAdministrador{"Inicio_Administrador", "Assinantes", "Base_NCM", "Notificacoes"};

// " Inicio_Administrador " navigates here, while PaginaPermitida refuses an untrimmed name, so the
// page name is trimmed before the rule is asked; the keyword itself is compared exactly, so
// "menu|..." stays put, and "Sair" while not signed in stays put too.
INSTANTIATE_TEST_SUITE_P(
    Casos, MenuTest,
    ::testing::Values(
        CasoMenu{"not signed in: own start page", 0, 1, kMenuAdministrador, "Menu|Inicio_Administrador",
                 TDestino::Fica, ""},
        CasoMenu{"not signed in: Sair", 0, 1, {}, "Menu|Sair", TDestino::Fica, ""},
        CasoMenu{"administrator's own start page", 3, 1, {}, "Menu|Inicio_Administrador", TDestino::Navega,
                 "TfrmInicio_Administrador"},
        CasoMenu{"page name trimmed", 3, 1, {}, "Menu| Inicio_Administrador ", TDestino::Navega,
                 "TfrmInicio_Administrador"},
        CasoMenu{"other type's start page", 3, 1, kMenuAdministrador, "Menu|Inicio_Assinante", TDestino::Fica, ""},
        CasoMenu{"a page the menu offers", 3, 1, {"Inicio_Assinante"}, "Menu|Inicio_Assinante", TDestino::Navega,
                 "TfrmInicio_Assinante"},
        CasoMenu{"subscriber's own start page", 8, 2, {}, "Menu|Inicio_Assinante", TDestino::Navega,
                 "TfrmInicio_Assinante"},
        CasoMenu{"administrators' start page for a subscriber user", 8, 2, {}, "Menu|Inicio_Administrador",
                 TDestino::Fica, ""},
        CasoMenu{"a page not in the menu", 3, 1, kMenuAdministrador, "Menu|Assinantes_Ed", TDestino::Fica, ""},
        CasoMenu{"notifications for everybody signed in", 8, 2, {}, "Menu|Notificacoes", TDestino::Navega, ""},
        CasoMenu{"Sair ends the session", 8, 2, {}, "Menu|Sair", TDestino::Sai, ""},
        CasoMenu{"keyword compared exactly", 3, 1, {}, "menu|Inicio_Administrador", TDestino::Fica, ""},
        CasoMenu{"no page name", 3, 1, {}, "Menu", TDestino::Fica, ""},
        CasoMenu{"blank page name", 3, 1, {}, "Menu|  ", TDestino::Fica, ""}));

// A menu row naming a page nobody knows: the user stays on his page with the notice, and
// the session goes on (it used to lose its page: 404, then 409 on every click).
TEST_F(PadraoTest, AMenuEntryNamingAnUnknownPageKeepsThePageWithTheNotice)
{
    // The menu offers "Relatorios", so the rule allows it, but no page of that name opens: the
    // reply's "init" carries the notice and the active page does not change.
    Entra(3, 1, {"Relatorios"});
    AbreProva();
    TIWAppForm* antes = PaginaAtiva();
    const nlohmann::json resposta = EnviaAcao("Menu|Relatorios");
    ASSERT_TRUE(resposta.contains("init")) << resposta.dump();
    EXPECT_NE(resposta["init"].dump().find("Esta página ainda não está disponível."), std::string::npos)
        << resposta.dump();
    EXPECT_EQ(PaginaAtiva(), antes);
    EXPECT_NE(Desenha().find("<p id=\"prova\">prova</p>"), std::string::npos);
    // A CRUD action after the notice still reaches the page, so the session kept a working page.
    EnviaAcao("CRUD|E|1");
    EXPECT_EQ(TfrmPaginaProva::acoesVistas, std::vector<std::string>{"E|1"});
}

TEST_F(PadraoTest, CrudStoresLetterAndKeyAndThePageActsOnThem)
{
    Entra(1, 1);
    AbreProva();
    // Only the first two "|" split the action: the key keeps its ";" and everything after it.
    EnviaAcao("CRUD|E|22030000;NCM");
    EXPECT_EQ(Sessao()->Acao, "E");
    EXPECT_EQ(Sessao()->Chave, "22030000;NCM");
    // An empty key is accepted and stored as "".
    EnviaAcao("CRUD|I|");
    EXPECT_EQ(Sessao()->Acao, "I");
    EXPECT_EQ(Sessao()->Chave, "");
    EnviaAcao("CRUD|X| 7");
    // The key is not trimmed, unlike a Menu page name: " 7" keeps its blank.
    EXPECT_EQ(Sessao()->Chave, " 7");
    EXPECT_EQ(TfrmPaginaProva::acoesVistas, (std::vector<std::string>{"E|22030000;NCM", "I|", "X| 7"}));
    // CRUD stores and hands over to the page, but never navigates.
    EXPECT_EQ(PaginaAtiva()->ClassName(), "TfrmPaginaProva");
}

TEST_F(PadraoTest, LiberaAcessoStoresLikeCrudButNoPageActs)
{
    Entra(1, 1);
    AbreProva();
    // Stored like CRUD, yet the page's handler records nothing.
    EnviaAcao("LiberaAcesso|E|7");
    EXPECT_EQ(Sessao()->Acao, "E");
    EXPECT_EQ(Sessao()->Chave, "7");
    EXPECT_TRUE(TfrmPaginaProva::acoesVistas.empty());
}

TEST_F(PadraoTest, IncompleteOrUnknownActionsChangeNothingAndNeverReachThePage)
{
    Entra(1, 1);
    AbreProva();
    // A known letter and key are stored first, so any change made by the actions below would show.
    EnviaAcao("CRUD|E|5");
    TfrmPaginaProva::acoesVistas.clear();
    // Missing key part, wrong case, blanks around the keyword, an empty action and an unknown
    // word: each answers with updates and leaves Acao and Chave at "E" and "5".
    for (const char* acao : {"CRUD|X", "CRUD", "LiberaAcesso|I", "crud|X|9", "CRUD |X|9", " CRUD|X|9", "", "IWACAO"}) {
        const nlohmann::json resposta = EnviaAcao(acao);
        EXPECT_TRUE(resposta.contains("updates")) << acao;
        EXPECT_EQ(Sessao()->Acao, "E") << acao;
        EXPECT_EQ(Sessao()->Chave, "5") << acao;
    }
    EXPECT_TRUE(TfrmPaginaProva::acoesVistas.empty());
}

}  // namespace
}  // namespace vs
