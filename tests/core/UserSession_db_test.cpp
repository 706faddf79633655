// Creating and freeing the per-session data object; many browser sessions signing in at
// once on a database server that takes only a few connections.

#include "core/Acesso.h"
#include "core/Configuracao.h"
#include "core/Criptografia.h"
#include "core/Log.h"
#include "core/Navegacao.h"
#include "core/UserSession.h"
#include "platform/rtl/Errors.h"
#include "platform/web/SessionStore.h"
#include "platform/web/WebDispatcher.h"
#include "support/FormEncode.h"
#include "support/Navegador.h"
#include "support/PrivateTestServer.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <thread>

namespace vs {
namespace {

using test::TempFolder;

class UserSessionTest : public ::testing::Test {
protected:
    void Configura(const std::string& configIni, const std::string& log)
    {
        pasta_.WriteFile("config.ini", configIni);
        CarregaConfiguracao(pasta_.Path());
        SetLogFile(log);
    }

    TempFolder pasta_;
};

TEST_F(UserSessionTest, NewSessionStartsEmptyAndConnected)
{
    test::TestDatabase db(false);
    const auto& s = db.Server();
    Configura("[LOCAL]\ndatabase=" + db.Name() + "\nhost=" + s.Host + "\nport=" + std::to_string(s.Port) +
                  "\nuser=" + s.User + "\npassword=" + Criptografa(s.Password) + "\n",
              pasta_.Path() + "/Vendrasol.log");

    TfrmUserSession sessao;
    EXPECT_TRUE(sessao.DM->conConexao.Connected());
    EXPECT_EQ(sessao.Acao, "");
    EXPECT_EQ(sessao.Chave, "");
    EXPECT_EQ(sessao.MenuHtml, "");
    EXPECT_TRUE(sessao.MenuFormularios.empty());
    EXPECT_EQ(sessao.FiltroUF, "");
    EXPECT_EQ(sessao.Sistema->Nome, "Vendrasol");
    EXPECT_EQ(sessao.Sistema->Assinante->Codigo, 0);
    EXPECT_EQ(sessao.Sistema->Usuario->Codigo, 0);
    EXPECT_EQ(sessao.Sistema->Usuario->Nome, "");
    EXPECT_EQ(sessao.Validador.IgnorarChar, "./-");
}

TEST_F(UserSessionTest, UnreachableDatabaseStillGivesASessionAndALogLine)
{
    Configura("[LOCAL]\nhost=127.0.0.1\nport=1\n", pasta_.Path() + "/Vendrasol.log");
    TfrmUserSession sessao;
    EXPECT_FALSE(sessao.DM->conConexao.Connected());
    EXPECT_NE(pasta_.ReadFile("Vendrasol.log"), "");
}

TEST_F(UserSessionTest, UnreachableDatabaseAndUnwritableLogPreventTheSession)
{
    Configura("[LOCAL]\nhost=127.0.0.1\nport=1\n", pasta_.Path() + "/sem-pasta/Vendrasol.log");
    EXPECT_THROW(TfrmUserSession{}, EInOutError);
}

// Gives every new session a user session, as the application's server controller does.
class TControlador : public TIWServerControllerBase {
public:
    TControlador()
    {
        BindNewSession([](TIWApplication& sessao) { sessao.SetData(std::make_unique<TfrmUserSession>()); });
    }
};

// Signs a new browser session in as `id` on its sign-in page; whether it moved on to its
// start page.
bool Entra(TWebDispatcher& dispatcher, const std::string& id, const std::string& senha)
{
    test::TNavegador navegador(dispatcher);
    std::string endereco = navegador.Chama("GET", "/").Header("Location");
    std::smatch track;
    const std::string pagina = navegador.Chama("GET", endereco).body;
    if (!std::regex_search(pagina, track, std::regex("\"track\":(\\d+)"))) return false;
    const http::Response resposta =
        navegador.Chama("POST", endereco + "event",
                        test::FormBody({{"vs_track", track[1].str()}, {"vs_seq", "1"}, {"vs_control", "BTNACESSAR"},
                                        {"vs_event", "click"}, {"EDTUSR_EMAIL", id}, {"EDTUSR_SENHA", senha}}));
    const auto json = nlohmann::json::parse(resposta.body, nullptr, false);
    if (resposta.status != 200 || !json.contains("url")) return false;
    endereco = json["url"];
    return navegador.Chama("GET", endereco).status == 200;
}

// Every data module borrows its database session for the length of a request only, so
// sessions far beyond the server's max_connections sign in and work.
TEST(SessoesEConexoes, ManySessionsSignInOnAServerOfFewConnections)
{
    constexpr int kPool = 3;
    constexpr int kMaximoServidor = 6;  // the pool, the test's two and one to spare
    test::PrivateTestServer servidor(kMaximoServidor);
    test::TestDatabase banco(servidor.Server(), true);
    banco.Exec("INSERT INTO USUARIOS (USR_CODIGO, USR_ID, USR_EMAIL, USR_SENHA, USR_TIPO, USR_STATUS, USR_NOME) VALUES"
               " (1, '" + Criptografa("ana") + "', '" + Criptografa("ana@x.com") + "', '" + Criptografa("ana123") +
               "', 1, 1, 'Ana');"
               "INSERT INTO SISTEMA_MENUS (MNU_CODIGO, MNU_PAI, MNU_INDICE, MNU_NOME, MNU_FORMULARIO, MNU_PERFIL,"
               " MNU_GESTOR) VALUES (1, NULL, '1', 'Início', 'Inicio_Administrador', 1, 0)");
    TempFolder pasta;
    const auto& s = banco.Server();
    pasta.WriteFile("config.ini", "[LOCAL]\ndatabase=" + banco.Name() + "\nhost=" + s.Host + "\nport=" +
                                      std::to_string(s.Port) + "\nuser=" + s.User + "\npassword=" +
                                      Criptografa(s.Password) + "\n");
    CarregaConfiguracao(pasta.Path());
    SetLogFile(pasta.Path() + "/Vendrasol.log");
    const std::size_t limiteAntes = PoolDeConexoes().Limit();
    PoolDeConexoes().SetLimit(kPool);

    // The start page lives in pages/: the sign-in page stands in for it.
    if (!PaginaRegistrada("Inicio_Administrador")) RegistraPagina<TfrmAcesso>("Inicio_Administrador");
    TControlador controlador;
    TSessionStore sessoes(TSessionLimits{});
    TDispatcherSettings ajustes;
    ajustes.formsFolder = VS_SOURCE_DIR "/forms";
    ajustes.templatesFolder = VS_SOURCE_DIR "/templates";
    ajustes.wwwrootFolder = VS_SOURCE_DIR "/templates/wwwroot";
    ajustes.nodeModulesFolder = VS_SOURCE_DIR "/node_modules";
    ajustes.usersFolder = pasta.Path();
    TWebDispatcher dispatcher(controlador, [] { return std::make_unique<TfrmAcesso>(); }, sessoes, ajustes);

    banco.Exec("FLUSH STATUS");  // the count of the most connections at once starts anew
    std::atomic<int> entraram{0};
    std::vector<std::thread> navegadores;
    for (int t = 0; t < 8; ++t)
        navegadores.emplace_back([&] {
            for (int i = 0; i < 5; ++i)
                if (Entra(dispatcher, "ana", "ana123")) ++entraram;
        });
    for (auto& navegador : navegadores) navegador.join();

    EXPECT_EQ(entraram, 40) << pasta.ReadFile("Vendrasol.log");
    EXPECT_EQ(sessoes.Count(), 40u);
    TZQuery maximo(&banco.Connection());
    maximo.SetSQL({"SELECT VARIABLE_VALUE AS N FROM information_schema.GLOBAL_STATUS",
                   "WHERE VARIABLE_NAME = 'MAX_USED_CONNECTIONS'"});
    maximo.Open();
    EXPECT_LE(maximo.FieldByName("N").AsInteger(), kPool + 2);  // the pool and the test's own two
    EXPECT_LE(PoolDeConexoes().OpenSessions(), static_cast<std::size_t>(kPool));
    sessoes.EndAll();
    PoolDeConexoes().SetLimit(limiteAntes);
}

}  // namespace
}  // namespace vs
