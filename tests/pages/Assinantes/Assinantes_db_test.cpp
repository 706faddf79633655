// The subscriber list page in a session: its table callback, the deletion after the
// confirmation dialog, and the actions that open the subscriber editor.

#include "pages/Assinantes/Assinantes.h"

#include "tests/pages/PaginaWebFixture.h"
#include "core/UserSession.h"
#include "pages/Paginas.h"

namespace vs {
namespace {

// Each test starts from exactly two subscribers, 7 and 8, and a session signed in with the three
// listed pages, so row counts and which row went are known in advance.
class AssinantesTest : public test::PaginaWebFixture {
protected:
    void SetUp() override
    {
        PaginaWebFixture::SetUp();
        // Subscriber 8 is the witness: once 7 is deleted, 8 must still be there to show that only
        // the asked row went.
        Exec("DELETE FROM ASSINANTES;"
             "INSERT INTO ASSINANTES (ASS_CODIGO, ASS_NOME, ASS_FANTASIA, ASS_CPFCNPJ) VALUES"
             " (7, 'Comercial Alfa Ltda', 'Alfa', '12345678000195'), (8, 'Beta ME', 'Beta', '12345678909')");
        Entra(1, 1, {"Inicio_Administrador", "Assinantes", "Assinantes_Ed"});
    }

    // Gives the count of rows with that code as text, so the tests compare it with "1" and "0".
    static std::string Existe(int codigo)
    {
        return Valor("SELECT COUNT(*) FROM ASSINANTES WHERE ASS_CODIGO = " + std::to_string(codigo));
    }

    // True only while the list itself is the active page; an action that opens the editor makes it
    // false.
    bool ListaAberta() const { return PaginaAtiva() != nullptr && PaginaAtiva()->ClassName() == "TfrmAssinantes"; }
};

// The script the list sends once a deletion has run; the second argument, false, keeps the table
// on its current page when it reloads.
const std::string kReload = "$('#tabAssinantes').DataTable().ajax.reload(null, false);";

TEST_F(AssinantesTest, TheTableAnswersThroughThePagesCallback)
{
    const std::string html = AbrePagina<TfrmAssinantes>();
    EXPECT_NE(html.find("id=\"tabAssinantes\""), std::string::npos);
    // The search "alfa" matches only subscriber 7, so exactly one row comes back.
    const auto json = nlohmann::json::parse(
        ChamaCallback("Tabela", {{"draw", "4"}, {"start", "0"}, {"length", "10"}, {"search[value]", "alfa"},
                                 {"order[0][column]", "0"}, {"order[0][dir]", "asc"}}));
    // The draw counter sent in the request comes back unchanged.
    EXPECT_EQ(json.at("draw"), 4);
    ASSERT_EQ(json.at("data").size(), 1u);
    // Cell 1 holds the code zero-filled to five digits: 7 becomes "00007".
    EXPECT_EQ(json.at("data").at(0).at(1), "<div align=\"center\">00007</div>");
}

TEST_F(AssinantesTest, DeleteAsksFirstAndDeletesOnConfirmation)
{
    AbrePagina<TfrmAssinantes>();
    // Action X only asks; its "Sim" button is tied to a click on BTNEXCLUIR, which does the
    // deletion.
    const auto pergunta = EnviaAcao("CRUD|X|7");
    EXPECT_TRUE(TemScript(pergunta, "Deseja excluir o registro selecionado?")) << pergunta.dump();
    EXPECT_TRUE(TemScript(pergunta, "BTNEXCLUIR.click();"));
    EXPECT_TRUE(TemScript(pergunta, "\"Sim\"") && TemScript(pergunta, "\"Não\""));
    EXPECT_EQ(Existe(7), "1");  // nothing happens until "Sim"

    const auto confirmacao = EnviaEvento("BTNEXCLUIR", "click");
    EXPECT_EQ(Existe(7), "0");
    EXPECT_EQ(Existe(8), "1");
    EXPECT_TRUE(TemScript(confirmacao, kReload)) << confirmacao.dump();
    EXPECT_TRUE(ListaAberta());
}

// Another action stores another key in the session while the question shows: "Sim"
// deletes the subscriber it asked about, once.
TEST_F(AssinantesTest, TheConfirmationDeletesTheSubscriberItAskedAbout)
{
    AbrePagina<TfrmAssinantes>();
    EnviaAcao("CRUD|X|7");
    // This action overwrites the session key with 8 while the question for 7 is still open.
    EnviaAcao("LiberaAcesso|E|8");
    EXPECT_EQ(Sessao()->Chave, "8");
    EXPECT_TRUE(TemScript(EnviaEvento("BTNEXCLUIR", "click"), kReload));
    EXPECT_EQ(Existe(7), "0");
    EXPECT_EQ(Existe(8), "1");
    // The first click answered the question, so a second click finds nothing pending and deletes
    // nothing.
    EXPECT_FALSE(TemScript(EnviaEvento("BTNEXCLUIR", "click"), kReload));  // nothing asked any more
    EXPECT_EQ(Existe(8), "1");
}

// Another program keeps the table locked past the session's time limit: the deletion
// says why it failed, and the rows stay as they are shown.
TEST_F(AssinantesTest, AFailedDeletionSaysWhy)
{
    // A low query limit makes the DELETE on the locked table get interrupted instead of waiting.
    EscreveConfig("limite_consulta=1\n");
    AbrePagina<TfrmAssinantes>();
    EnviaAcao("CRUD|X|7");
    const auto resposta = ComTabelaTravada("ASSINANTES", [this] { return EnviaEvento("BTNEXCLUIR", "click"); });
    ASSERT_EQ(resposta.at("init").size(), 1u) << resposta.dump();
    const std::string aviso = resposta.at("init").at(0);
    EXPECT_NE(aviso.find("content.title = 'Cadastro de Assinantes';content.message = 'Não foi possível excluir o "
                         "assinante. A operação demorou demais e foi interrompida. Tente novamente em instantes.';"),
              std::string::npos)
        << aviso;
    EXPECT_NE(aviso.find("type: 'danger'"), std::string::npos);
    EXPECT_FALSE(TemScript(resposta, kReload));
    EXPECT_EQ(Existe(7), "1");
    EXPECT_NE(Log().find(" - TabelaPesquisa. Mensagem: Query execution was interrupted"), std::string::npos) << Log();
}

TEST_F(AssinantesTest, ConfirmingARowAnotherSessionDeletedFirstOnlyReloads)
{
    AbrePagina<TfrmAssinantes>();
    EnviaAcao("CRUD|X|7");
    // Another session deletes 7 between the question and the answer, so the confirmation finds no
    // row, only reloads and logs nothing.
    Exec("DELETE FROM ASSINANTES WHERE ASS_CODIGO = 7");
    const auto confirmacao = EnviaEvento("BTNEXCLUIR", "click");
    EXPECT_TRUE(TemScript(confirmacao, kReload));
    EXPECT_EQ(Existe(8), "1");
    EXPECT_EQ(Log(), "");
}

TEST_F(AssinantesTest, AKeyThatIsNotANumberDeletesNothing)
{
    // The list page is reopened each round, so every key gets its own question; the empty key and
    // injection-shaped keys are included.
    for (const std::string chave : {"abc", "7;8", "", "7 OR 1=1"}) {
        AbrePagina<TfrmAssinantes>();
        EnviaAcao("CRUD|X|" + chave);
        const auto confirmacao = EnviaEvento("BTNEXCLUIR", "click");
        EXPECT_FALSE(TemScript(confirmacao, kReload)) << chave;
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ASSINANTES"), "2");
    EXPECT_EQ(Log(), "");
}

TEST_F(AssinantesTest, NewAndEditOpenTheEditor)
{
    // Prepara runs on the session before the page opens; the stale key checks that "Cadastrar"
    // clears it.
    Prepara = [](TfrmUserSession& s) {
        s.Sistema->Usuario->Codigo = 1;
        s.Chave = "7";  // left by an earlier edit
    };
    AbrePagina<TfrmAssinantes>();
    EnviaEvento("BTNCADASTRAR", "click");
    EXPECT_EQ(Sessao()->Acao, "I");
    EXPECT_EQ(Sessao()->Chave, "");
    EXPECT_FALSE(ListaAberta());

    for (const std::string acao : {"CRUD|E|7", "CRUD|I|"}) {
        AbrePagina<TfrmAssinantes>();
        EnviaAcao(acao);
        EXPECT_FALSE(ListaAberta()) << acao;
    }
    AbrePagina<TfrmAssinantes>();
    // Action Q leaves the list open, unlike E and I.
    EnviaAcao("CRUD|Q|7");
    EXPECT_TRUE(ListaAberta());
}

}  // namespace
}  // namespace vs
