// The side menu built from SISTEMA_MENUS for each kind of user, with the page names it
// offers, its escaping and its behaviour on a broken tree or a failing database.

#include "tests/core/SessaoTeste.h"
#include "core/ScriptRunner.h"

#include <cctype>
#include <optional>
#include <regex>

namespace vs {
namespace {

// The tree every test starts from. Top-level rows (null parent) carry the user type in MNU_PERFIL
// and a manager-only flag in MNU_GESTOR, and child rows leave both null. MNU_INDICE orders
// siblings, so Base de NCMs ('02.01') comes before Assinantes ('02.02') although it is inserted
// later. Rows 7 and 8/9 are a lone entry and a group with no page name anywhere, whether empty or
// null, and row 10 is a type-1 entry only managers see.
constexpr char kMenus[] =
    "DELETE FROM SISTEMA_MENUS;"
    "DELETE FROM USUARIOS_PERFIS_MENUS;"
    "INSERT INTO SISTEMA_MENUS (MNU_CODIGO, MNU_PAI, MNU_INDICE, MNU_NOME, MNU_ICONE, MNU_FORMULARIO, MNU_PERFIL, "
    "MNU_GESTOR) VALUES"
    " (1, NULL, '01', 'Início', 'fas fa-home', 'Inicio_Administrador', 1, 0),"
    " (2, NULL, '02', 'Cadastros', 'fas fa-layer-group', NULL, 1, 0),"
    " (3, 2, '02.02', 'Assinantes', NULL, 'Assinantes', NULL, NULL),"
    " (4, 2, '02.01', 'Base de NCMs', 'fas fa-barcode', 'Base_NCM', NULL, NULL),"
    " (5, 2, '02.03', 'Mais', '', '', NULL, NULL),"
    " (6, 5, '02.03.01', 'Notificações', '', 'Notificacoes', NULL, NULL),"
    " (7, NULL, '03', 'Vazio', '', '', 1, 0),"
    " (8, NULL, '04', 'Só grupos', '', NULL, 1, 0),"
    " (9, 8, '04.01', 'Vazio dentro', '', NULL, NULL, NULL),"
    " (10, NULL, '05', 'Só gestores', '', 'Base_NCM_Ed', 1, 1),"
    " (11, NULL, '11', 'Início', 'fas fa-home', 'Inicio_Assinante', 2, 0),"
    " (12, NULL, '12', 'Gestão da conta', 'fas fa-user-tie', NULL, 2, 1),"
    " (13, 12, '12.01', 'Avisos', '', 'Notificacoes', NULL, NULL);"
    // Profile 3 may open Início, Base de NCMs and the page inside the nested group.
    "INSERT INTO USUARIOS_PERFIS_MENUS (USP_CODIGO, MNU_CODIGO, MNU_ACESSO) VALUES"
    " (3, 1, 1), (3, 3, 0), (3, 4, 1), (3, 6, 1), (3, 10, 0)";

// Runs against the session and database that SessaoTeste provides as sessao_ and db_. Each test
// reloads both menu tables, so edits made inside a test do not carry over to the next one.
class MenuTest : public test::SessaoTeste {
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        // Both DELETEs run first, so the tables hold exactly these rows whatever an earlier test
        // left in them.
        db_->Exec(kMenus);
    }

    // Sets all four user fields on every call, so nothing from an earlier call in the same test
    // leaks into this one. It returns the HTML, and afterwards sessao_->MenuFormularios holds the
    // offered page names in menu order.
    std::string Monta(int tipo, int perfil, bool master, bool gestor)
    {
        Usuario().Tipo = tipo;
        Usuario().Perfil = perfil;
        Usuario().Master = master;
        Usuario().Gestor = gestor;
        return sessao_->MontaMenu();
    }

    using Paginas = std::vector<std::string>;

    // What the browser runs on a click of the first page entry: the attribute decoded,
    // then the address percent-decoded, then the script; AbreMenu prints what it gets.
    // nullopt when node is not installed.
    static std::optional<std::string> PaginaDoClique(const std::string& html)
    {
        std::smatch href;
        // Only the first javascript: link is taken. A missing link returns a text rather than
        // nullopt, so the test fails showing that text instead of skipping.
        if (!std::regex_search(html, href, std::regex("href=\"javascript: ([^\"]*)\"")))
            return "no page entry";
        std::string script = href[1];
        // The entities are undone one kind at a time, with &amp; last, so "&amp;lt;" becomes
        // "&lt;" and stops there, as a browser would leave it. Doing &amp; first would turn it
        // into "<".
        for (auto [entidade, texto] :
             {std::pair{"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
            for (std::size_t p; (p = script.find(entidade)) != std::string::npos;)
                script.replace(p, std::string(entidade).size(), texto);
        std::string decodificado;
        for (std::size_t i = 0; i < script.size(); ++i) {
            // Only a '%' followed by two hex digits is decoded, so "%27" becomes a quote while a
            // lone '%' or "%G1" is kept as written.
            if (script[i] == '%' && i + 2 < script.size() && std::isxdigit(static_cast<unsigned char>(script[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(script[i + 2]))) {
                decodificado += static_cast<char>(std::stoi(script.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decodificado += script[i];
            }
        }
        if (!test::NodeAvailable())
            return std::nullopt;
        // The prelude's print writes JSON, so AbreMenu('X') outputs "\"X\"" plus a newline. On
        // failure the decoded script goes into the message so the assertion shows what ran.
        const auto saida = test::RunPageScript("function AbreMenu(p) { print(p); }\n" + decodificado);
        return saida ? *saida : "the script failed: " + decodificado;
    }
};

TEST_F(MenuTest, SubscriberUserSeesHisTypesEntriesAndTheManagersOnlyWhenHeManagesTheAccount)
{
    // A non-manager of type 2 gets only row 11. Row 12 is manager-only, so its group and its page
    // both stay out.
    EXPECT_EQ(Monta(2, 2, false, false),
              "<li class=\"nav-item\"><a href=\"javascript: AbreMenu('Inicio_Assinante');\">"
              "<i class=\"fas fa-home\"></i><p>Início</p></a></li>");
    EXPECT_EQ(sessao_->MenuFormularios, Paginas{"Inicio_Assinante"});

    // As a manager, the group appears as a collapse whose id is "mnu" plus its code, and its child
    // page follows Início in MenuFormularios.
    EXPECT_EQ(Monta(2, 2, false, true),
              "<li class=\"nav-item\"><a href=\"javascript: AbreMenu('Inicio_Assinante');\">"
              "<i class=\"fas fa-home\"></i><p>Início</p></a></li>"
              "<li class=\"nav-item\"><a data-toggle=\"collapse\" href=\"#mnu12\"><i class=\"fas fa-user-tie\"></i>"
              "<p>Gestão da conta</p><span class=\"caret\"></span></a><div class=\"collapse\" id=\"mnu12\">"
              "<ul class=\"nav nav-collapse\"><li><a href=\"javascript: AbreMenu('Notificacoes');\"><p>Avisos</p>"
              "</a></li></ul></div></li>");
    EXPECT_EQ(sessao_->MenuFormularios, (Paginas{"Inicio_Assinante", "Notificacoes"}));
}

// Unrestricted administrators: no profile rows, no profile at all, or the master flag.
TEST_F(MenuTest, UnrestrictedAdministratorSeesEveryEntryOfHisTypeInIndexOrderWithoutEmptyGroups)
{
    struct Caso {
        int perfil;
        bool master;
    };
    // Three routes to the full type-1 menu: profile 2, which has no rows in USUARIOS_PERFIS_MENUS;
    // profile 0, which is no profile at all; and profile 3, which is restricted but overridden by
    // the master flag.
    for (const Caso caso : {Caso{2, false}, Caso{0, false}, Caso{3, true}}) {
        SCOPED_TRACE("perfil " + std::to_string(caso.perfil));
        const std::string html = Monta(1, caso.perfil, caso.master, false);
        // These are pages in index order ('01', '02.01', '02.02', '02.03.01'), with the nested
        // Notificações last.
        EXPECT_EQ(sessao_->MenuFormularios, (Paginas{"Inicio_Administrador", "Base_NCM", "Assinantes", "Notificacoes"}));
        EXPECT_NE(html.find("<li><a href=\"javascript: AbreMenu('Assinantes');\"><p>Assinantes</p></a></li>"),
                  std::string::npos)
            << "an entry without icon has no i element";
        EXPECT_NE(html.find("<div class=\"collapse\" id=\"mnu5\"><ul class=\"nav nav-collapse\"><li><a "
                            "href=\"javascript: AbreMenu('Notificacoes');\"><p>Notificações</p></a></li></ul></div>"
                            "</li></ul></div></li>"),
                  std::string::npos)
            << "the nested group closes inside its parent group";
        // Rows 7, 8 and 9 lead to no page, so neither the entry nor the groups are printed.
        EXPECT_EQ(html.find("mnu7"), std::string::npos);
        EXPECT_EQ(html.find("mnu8"), std::string::npos);
        EXPECT_EQ(html.find("mnu9"), std::string::npos);
        EXPECT_EQ(html.find("Base_NCM_Ed"), std::string::npos) << "administrators are never managers";
    }
}

TEST_F(MenuTest, RestrictedAdministratorSeesOnlyThePagesHisProfileMayOpenAtEveryLevel)
{
    // Profile 3 allows rows 1, 4 and 6 and denies 3. Groups 2 and 5 have no rows of their own but
    // appear because something below them is allowed.
    const std::string html = Monta(1, 3, false, false);
    EXPECT_EQ(sessao_->MenuFormularios, (Paginas{"Inicio_Administrador", "Base_NCM", "Notificacoes"}));
    EXPECT_EQ(html.find("'Assinantes'"), std::string::npos);
    EXPECT_EQ(html.find("Base_NCM_Ed"), std::string::npos);
    EXPECT_NE(html.find("href=\"#mnu2\""), std::string::npos);
    EXPECT_NE(html.find("href=\"#mnu5\""), std::string::npos);
    EXPECT_EQ(html.find("mnu7"), std::string::npos);
    EXPECT_EQ(html.find("mnu8"), std::string::npos);

    // Without the nested page's right, its group has nothing left to show.
    db_->Exec("UPDATE USUARIOS_PERFIS_MENUS SET MNU_ACESSO = 0 WHERE USP_CODIGO = 3 AND MNU_CODIGO = 6");
    EXPECT_EQ(Monta(1, 3, false, false).find("mnu5"), std::string::npos);
    EXPECT_EQ(sessao_->MenuFormularios, (Paginas{"Inicio_Administrador", "Base_NCM"}));
}

TEST_F(MenuTest, UserWithoutVisibleEntriesGetsTheEmptyText)
{
    // Type 7 matches no top-level row, so the result is the empty string and the page list is
    // empty too.
    EXPECT_EQ(Monta(7, 0, false, false), "");
    EXPECT_TRUE(sessao_->MenuFormularios.empty());
}

TEST_F(MenuTest, NamesLandAsTextAndPageNamesStayInsideTheirScriptString)
{
    db_->Exec("UPDATE SISTEMA_MENUS SET MNU_NOME = '<b>R&D</b>', MNU_ICONE = 'x\" onclick=\"alert(1)',"
              " MNU_FORMULARIO = 'Pag''\"</a>\\\\' WHERE MNU_CODIGO = 11");
    const std::string html = Monta(2, 2, false, false);
    // The name is HTML-escaped as text, and the icon is escaped inside its class attribute so its
    // quote cannot open an onclick.
    EXPECT_NE(html.find("<p>&lt;b&gt;R&amp;D&lt;/b&gt;</p>"), std::string::npos) << html;
    EXPECT_NE(html.find("<i class=\"x&quot; onclick=&quot;alert(1)\"></i>"), std::string::npos) << html;
    EXPECT_EQ(sessao_->MenuFormularios, Paginas{"Pag'\"</a>\\"});

    const auto saida = PaginaDoClique(html);
    if (!saida)
        GTEST_SKIP() << "node is not installed";
    // Node prints the JSON of exactly the stored name. The quote, the backslash and "</a>" all
    // survived attribute and address decoding inside the script string.
    EXPECT_EQ(*saida, "\"Pag'\\\"</a>\\\\\"\n");
}

// A javascript: address is percent-decoded before it runs: a "%27" in a page name must
// stay those three characters and not close the script string.
TEST_F(MenuTest, PercentSignsInPageNamesSurviveTheAddressDecoding)
{
    // When decoded, each "%27" would become a quote that ends the string early and calls AbreMenu
    // a second time with 'Sair'.
    db_->Exec("UPDATE SISTEMA_MENUS SET MNU_FORMULARIO = 'Pag%27);AbreMenu(%27Sair' WHERE MNU_CODIGO = 11");
    const std::string html = Monta(2, 2, false, false);
    EXPECT_EQ(sessao_->MenuFormularios, Paginas{"Pag%27);AbreMenu(%27Sair"});
    const auto saida = PaginaDoClique(html);
    if (!saida)
        GTEST_SKIP() << "node is not installed";
    // One line with the name intact shows AbreMenu ran once, with the percent signs left as
    // characters.
    EXPECT_EQ(*saida, "\"Pag%27);AbreMenu(%27Sair\"\n");
}

TEST_F(MenuTest, FailingDatabaseGivesNoMenuAndNoPages)
{
    // A first build fills MenuFormularios, so the later empty list shows that a failure clears it
    // rather than leaving it untouched.
    Monta(2, 2, false, true);
    ASSERT_FALSE(sessao_->MenuFormularios.empty());
    db_->Exec("RENAME TABLE SISTEMA_MENUS TO SISTEMA_MENUS_FORA");
    EXPECT_EQ(Monta(2, 2, false, true), "");
    EXPECT_TRUE(sessao_->MenuFormularios.empty());
    // The name goes back so the next test's SetUp can DELETE from SISTEMA_MENUS.
    db_->Exec("RENAME TABLE SISTEMA_MENUS_FORA TO SISTEMA_MENUS");
}

// A table whose codes are neither unique nor present can make a group list itself; the
// builder expands each group once and ends.
TEST_F(MenuTest, GroupThatMeetsItselfIsExpandedOnce)
{
    // With the primary key gone, code 20 can be both the group and a child whose parent is 20, so
    // listing group 20's children meets code 20 again.
    db_->Exec("ALTER TABLE SISTEMA_MENUS DROP PRIMARY KEY;"
              "DELETE FROM SISTEMA_MENUS;"
              "INSERT INTO SISTEMA_MENUS (MNU_CODIGO, MNU_PAI, MNU_INDICE, MNU_NOME, MNU_FORMULARIO, MNU_PERFIL,"
              " MNU_GESTOR) VALUES"
              " (20, NULL, '1', 'Grupo', NULL, 2, 0),"
              " (20, 20, '2', 'Ele mesmo', NULL, 2, 0),"
              " (21, 20, '3', 'Página', 'Notificacoes', 2, 0)");
    const std::string html = Monta(2, 2, false, false);
    // Duplicate rows would block adding the key back, so they are deleted first. The table is
    // restored before any check.
    db_->Exec("DELETE FROM SISTEMA_MENUS; ALTER TABLE SISTEMA_MENUS ADD PRIMARY KEY (MNU_CODIGO)");

    // 'Ele mesmo' leads only back to itself and adds nothing. Only the group and its one page are
    // printed.
    EXPECT_EQ(html, "<li class=\"nav-item\"><a data-toggle=\"collapse\" href=\"#mnu20\"><p>Grupo</p>"
                    "<span class=\"caret\"></span></a><div class=\"collapse\" id=\"mnu20\"><ul class=\"nav "
                    "nav-collapse\"><li><a href=\"javascript: AbreMenu('Notificacoes');\"><p>Página</p></a></li>"
                    "</ul></div></li>");
    EXPECT_EQ(sessao_->MenuFormularios, Paginas{"Notificacoes"});
}

}  // namespace
}  // namespace vs
