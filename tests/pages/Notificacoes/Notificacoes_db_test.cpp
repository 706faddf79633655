// The notifications page in a session: the list drawn with the page, the read toggle,
// the deletion after the confirmation, and the NCM editor reached only by a user whose
// side menu offers the NCM list.

#include "pages/Notificacoes/Notificacoes.h"

#include "tests/pages/PaginaWebFixture.h"
#include "core/UserSession.h"
#include "pages/Paginas.h"

namespace vs {
namespace {

// Each test works on three notifications: one without an NCM, one whose NCM is in the base, and
// one read notification whose NCM is not.
class NotificacoesTest : public test::PaginaWebFixture {
protected:
    void SetUp() override
    {
        PaginaWebFixture::SetUp();
        // Only 22030000 exists in NCM, so notification 2 offers edit and notification 3 offers
        // insert.
        Exec("DELETE FROM NOTIFICACOES; DELETE FROM NCM;"
             "INSERT INTO NCM (NCM_CODIGO) VALUES ('22030000');"
             "INSERT INTO NOTIFICACOES (NTF_SEQUENCIA, NTF_DATAREGISTRO, NTF_TITULO, NCM_CODIGO, NTF_STATUS) VALUES"
             " (1, '2024-01-01 10:00:00', 'Geral', '', 0),"
             " (2, '2024-01-02 10:00:00', 'Cerveja', '22030000', 0),"
             " (3, '2024-01-03 10:00:00', 'Nova', '22029900', 1)");
    }

    // The administrator's menu includes Base_NCM, which is what unlocks the edit buttons and the
    // editor.
    void Administrador() { Entra(1, 1, {"Inicio_Administrador", "Base_NCM", "Notificacoes"}); }
    // A subscriber's user of type 2, whose menu lacks Base_NCM.
    void UsuarioDeAssinante() { Entra(5, 2, {"Inicio_Assinante", "Notificacoes"}); }

    // The new HTML of the list in an event's reply; "<sem>" when the event left it alone.
    static std::string Lista(const nlohmann::json& resposta)
    {
        // Looks for the LBLNOTIFICACOES update that carries new html; an update without html does
        // not count.
        for (const auto& u : resposta.at("updates"))
            if (u.value("id", "") == "LBLNOTIFICACOES" && u.contains("html"))
                return u.at("html");
        return "<sem>";
    }

    // True while the session still shows the notifications page, meaning no action navigated away.
    bool PaginaAberta() const { return PaginaAtiva() != nullptr && PaginaAtiva()->ClassName() == "TfrmNotificacoes"; }
};

TEST_F(NotificacoesTest, TheListIsDrawnWithThePage)
{
    Administrador();
    const std::string html = AbrePagina<TfrmNotificacoes>();
    EXPECT_NE(html.find("<title>Vendrasol | Cadastro de Notificações</title>"), std::string::npos);
    EXPECT_NE(html.find("<h5 class=\"fw-bold mb-1\">Geral</h5>"), std::string::npos);
    EXPECT_NE(html.find("SetaCrud('E','22030000;NCM')"), std::string::npos);
    EXPECT_NE(html.find("SetaCrud('I','22029900;NCM')"), std::string::npos);
    EXPECT_NE(html.find("SetaCrud('X','3')"), std::string::npos);

    Exec("INSERT INTO NOTIFICACOES (NTF_SEQUENCIA, NTF_DATAREGISTRO, NTF_TITULO) VALUES (4, NOW(), 'Depois')");
    // The row inserted after the first draw appears on the next draw, so the list is not cached.
    EXPECT_NE(Desenha().find("Depois"), std::string::npos);  // built anew at every draw
}

TEST_F(NotificacoesTest, WithoutTheNCMListInHisMenuAUserGetsNoEditButtonAndNoEditor)
{
    UsuarioDeAssinante();
    const std::string html = AbrePagina<TfrmNotificacoes>();
    EXPECT_EQ(html.find("SetaCrud('E'"), std::string::npos);
    EXPECT_EQ(html.find("SetaCrud('I'"), std::string::npos);
    EXPECT_NE(html.find("SetaCrud('X','2')"), std::string::npos);
    // Even an action typed by hand does not open the editor for this user.
    for (const std::string acao : {"CRUD|E|22030000;NCM", "CRUD|I|22029900;NCM"}) {
        EnviaAcao(acao);
        EXPECT_TRUE(PaginaAberta()) << acao;
    }
}

TEST_F(NotificacoesTest, TheEditorOpensOnlyForAKeyWithItsNCMPart)
{
    Administrador();
    struct Caso {
        std::string acao;
        bool abre;
    };
    // The key must have a second part exactly "NCM", case- and space-sensitive; a third part is
    // tolerated. A missing part, an empty key or an unknown action opens nothing.
    const std::vector<Caso> casos = {{"CRUD|E|22030000;NCM", true}, {"CRUD|I|22029900;NCM", true},
                                     {"CRUD|I|22029900;NCM;x", true}, {"CRUD|E|22030000", false},
                                     {"CRUD|E|", false},              {"CRUD|E|22030000;ncm", false},
                                     {"CRUD|E|22030000; NCM", false}, {"CRUD|Z|22030000;NCM", false}};
    for (const auto& caso : casos) {
        // The page is reopened for every case because a successful case leaves it.
        AbrePagina<TfrmNotificacoes>();
        EnviaAcao(caso.acao);
        EXPECT_EQ(!PaginaAberta(), caso.abre) << caso.acao;
    }
    // Opening the editor from notification 2 does not mark it read.
    EXPECT_EQ(Valor("SELECT NTF_STATUS FROM NOTIFICACOES WHERE NTF_SEQUENCIA = 2"), "0");  // opening reads nothing
}

TEST_F(NotificacoesTest, ToggleFlipsTheStatusAndRebuildsTheList)
{
    Administrador();
    AbrePagina<TfrmNotificacoes>();
    // Notification 2 goes from 0 to 1, and the rebuilt list shows its title without bold.
    auto resposta = EnviaAcao("CRUD|S|2");
    EXPECT_EQ(Valor("SELECT NTF_STATUS FROM NOTIFICACOES WHERE NTF_SEQUENCIA = 2"), "1");
    EXPECT_NE(Lista(resposta).find("<h5>Cerveja</h5>"), std::string::npos) << resposta.dump();

    // Only the part before ';' is read as the number, so "2;qualquer" toggles 2 back to 0.
    resposta = EnviaAcao("CRUD|S|2;qualquer");
    EXPECT_EQ(Valor("SELECT NTF_STATUS FROM NOTIFICACOES WHERE NTF_SEQUENCIA = 2"), "0");
    EXPECT_NE(Lista(resposta).find("<h5 class=\"fw-bold mb-1\">Cerveja</h5>"), std::string::npos);

    // "abc" reads as 0, and no row 0 exists here. The sum stays 1 (row 3), and the page stays
    // open.
    EnviaAcao("CRUD|S|abc");  // toggles notification 0, which does not exist
    EXPECT_EQ(Valor("SELECT SUM(NTF_STATUS) FROM NOTIFICACOES"), "1");
    EXPECT_TRUE(PaginaAberta());
}

TEST_F(NotificacoesTest, AKeyWithoutItsNumberActsOnNoNotification)
{
    // The row is renumbered by UPDATE to get a notification numbered 0.
    Exec("UPDATE NOTIFICACOES SET NTF_SEQUENCIA = 0 WHERE NTF_SEQUENCIA = 1");  // an INSERT would number it
    const std::string zero = "SELECT NTF_STATUS FROM NOTIFICACOES WHERE NTF_SEQUENCIA = 0";
    Administrador();
    AbrePagina<TfrmNotificacoes>();
    // An empty number part, with or without a later part, toggles nothing and sends no list.
    for (const std::string acao : {"CRUD|S|", "CRUD|S|;2"}) {
        EXPECT_EQ(Lista(EnviaAcao(acao)), "<sem>") << acao;
        EXPECT_EQ(Valor(zero), "0") << acao;
    }
    // Asking to delete with an empty key and then confirming deletes nothing, row 0 included.
    EnviaAcao("CRUD|X|");
    EXPECT_EQ(Lista(EnviaEvento("BTNCONFEXCLUSAO", "click")), "<sem>");
    EXPECT_EQ(Valor(zero), "0");
    EXPECT_EQ(Valor("SELECT SUM(NTF_STATUS) FROM NOTIFICACOES"), "1");

    // Unlike an empty key, a non-numeric key is read as 0 and does reach row 0.
    EnviaAcao("CRUD|S|abc");  // a key that is no number still toggles notification 0
    EXPECT_EQ(Valor(zero), "1");
}

TEST_F(NotificacoesTest, DeleteAsksFirstAndDeletesOnConfirmation)
{
    Administrador();
    AbrePagina<TfrmNotificacoes>();
    // The first step only asks: the reply's script shows the question and clicks BTNCONFEXCLUSAO
    // on yes, and no row is gone yet.
    const auto pergunta = EnviaAcao("CRUD|X|2");
    EXPECT_TRUE(TemScript(pergunta, "Deseja excluir a notificação?")) << pergunta.dump();
    EXPECT_TRUE(TemScript(pergunta, "BTNCONFEXCLUSAO.click();"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NOTIFICACOES"), "3");

    // Confirming deletes row 2 and sends the rebuilt list without it.
    const auto confirmacao = EnviaEvento("BTNCONFEXCLUSAO", "click");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NOTIFICACOES WHERE NTF_SEQUENCIA = 2"), "0");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NOTIFICACOES"), "2");
    const std::string lista = Lista(confirmacao);
    EXPECT_EQ(lista.find("SetaCrud('X','2')"), std::string::npos);
    EXPECT_NE(lista.find("SetaCrud('X','3')"), std::string::npos);
}

// A toggle between the question and "Sim" stores its own key in the session: "Sim"
// deletes the notification it asked about. A deletion that fails says why.
TEST_F(NotificacoesTest, TheConfirmationDeletesTheNotificationItAskedAboutOrSaysWhyNot)
{
    Administrador();
    AbrePagina<TfrmNotificacoes>();
    EnviaAcao("CRUD|X|2");
    // Toggling 3 between question and confirmation takes it from 1 to 0 but does not redirect the
    // pending deletion.
    EnviaAcao("CRUD|S|3");
    EnviaEvento("BTNCONFEXCLUSAO", "click");
    // Row 2 is gone and row 3 is kept, now at status 0.
    EXPECT_EQ(Valor("SELECT GROUP_CONCAT(CONCAT(NTF_SEQUENCIA, ':', NTF_STATUS) ORDER BY NTF_SEQUENCIA) FROM "
                    "NOTIFICACOES"),
              "1:0,3:0");

    EnviaAcao("CRUD|X|3");
    // With the table renamed, the confirmed deletion fails.
    Exec("RENAME TABLE NOTIFICACOES TO NOTIFICACOES_FORA");
    const auto resposta = EnviaEvento("BTNCONFEXCLUSAO", "click");
    Exec("RENAME TABLE NOTIFICACOES_FORA TO NOTIFICACOES");
    // On failure no list is sent; a single init script carries the message instead.
    EXPECT_EQ(Lista(resposta), "<sem>");
    ASSERT_EQ(resposta.at("init").size(), 1u) << resposta.dump();
    EXPECT_NE(resposta.at("init").at(0).get<std::string>().find(
                  "content.message = 'Não foi possível excluir a notificação. O banco de dados recusou a operação.';"),
              std::string::npos)
        << resposta.dump();
    // Both remaining rows are still there after the failed deletion.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NOTIFICACOES"), "2");
}

TEST_F(NotificacoesTest, DeletionOfAGoneRowOrABadKeyDeletesNothing)
{
    Administrador();
    AbrePagina<TfrmNotificacoes>();
    EnviaAcao("CRUD|X|2");
    // The row vanishes between question and confirmation. Confirming still succeeds and sends a
    // list.
    Exec("DELETE FROM NOTIFICACOES WHERE NTF_SEQUENCIA = 2");  // another session was first
    EXPECT_NE(Lista(EnviaEvento("BTNCONFEXCLUSAO", "click")), "<sem>");

    // A key with a second part deletes nothing, and no list comes back.
    EnviaAcao("CRUD|X|1;2");
    EXPECT_EQ(Lista(EnviaEvento("BTNCONFEXCLUSAO", "click")), "<sem>");  // silently nothing
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NOTIFICACOES"), "2");
    // Neither case writes anything to the log.
    EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace vs
