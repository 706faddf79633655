// Creating and freeing the per-session data object; many browser sessions signing in at
// once on a database server that takes only a few connections, and a user signing in
// while another address guesses passwords from many sessions.

#include "core/Acesso.h"
#include "core/Configuracao.h"
#include "core/Criptografia.h"
#include "core/Log.h"
#include "core/Navegacao.h"
#include "core/SenhaUsuario.h"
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

// The "LOCAL" section of config.ini for `banco`.
std::string SecaoLocal(const test::TestDatabase& banco)
{
    const auto& s = banco.Server();
    return "[LOCAL]\ndatabase=" + banco.Name() + "\nhost=" + s.Host + "\nport=" + std::to_string(s.Port) +
           "\nuser=" + s.User + "\npassword=" + Criptografa(s.Password) + "\n";
}

TEST_F(UserSessionTest, NewSessionStartsEmptyAndConnected)
{
    test::TestDatabase db(false);
    Configura(SecaoLocal(db), pasta_.Path() + "/Vendrasol.log");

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

// A new browser session from the client address `cliente`, on its sign-in page, whose
// clicks on "Acessar" send the ID and password given.
class TPaginaDeAcesso {
public:
    TPaginaDeAcesso(TWebDispatcher& dispatcher, const std::string& cliente = "") : navegador_(dispatcher, cliente)
    {
        url_ = navegador_.Chama("GET", "/").Header("Location");
        const std::string pagina = navegador_.Chama("GET", url_).body;
        std::smatch track;
        if (std::regex_search(pagina, track, std::regex("\"track\":(\\d+)"))) track_ = track[1].str();
    }

    // The click's JSON reply (null when the page was not drawn or the reply is no JSON).
    nlohmann::json Acessa(const std::string& id, const std::string& senha)
    {
        if (track_.empty()) return nullptr;
        const http::Response resposta = navegador_.Chama(
            "POST", url_ + "event",
            test::FormBody({{"vs_track", track_}, {"vs_seq", std::to_string(++sequencia_)}, {"vs_control", "BTNACESSAR"},
                            {"vs_event", "click"}, {"EDTUSR_EMAIL", id}, {"EDTUSR_SENHA", senha}}));
        auto json = nlohmann::json::parse(resposta.body, nullptr, false);
        return resposta.status == 200 && !json.is_discarded() ? json : nlohmann::json(nullptr);
    }

    // Signs in; whether the start page the reply sent it to was drawn.
    bool Entra(const std::string& id, const std::string& senha)
    {
        const nlohmann::json resposta = Acessa(id, senha);
        return resposta.contains("url") && navegador_.Chama("GET", resposta["url"]).status == 200;
    }

private:
    test::TNavegador navegador_;
    std::string url_;
    std::string track_;
    int sequencia_ = 0;
};

// The dispatcher's settings for the repository's forms and templates, with the users'
// photos looked for in `pasta`.
TDispatcherSettings Ajustes(const TempFolder& pasta)
{
    TDispatcherSettings ajustes;
    ajustes.formsFolder = VS_SOURCE_DIR "/forms";
    ajustes.templatesFolder = VS_SOURCE_DIR "/templates";
    ajustes.wwwrootFolder = VS_SOURCE_DIR "/templates/wwwroot";
    ajustes.nodeModulesFolder = VS_SOURCE_DIR "/node_modules";
    ajustes.usersFolder = pasta.Path();
    return ajustes;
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
    pasta.WriteFile("config.ini", SecaoLocal(banco));
    CarregaConfiguracao(pasta.Path());
    SetLogFile(pasta.Path() + "/Vendrasol.log");
    const std::size_t limiteAntes = PoolDeConexoes().Limit();
    PoolDeConexoes().SetLimit(kPool);
    // The eight browsers' password checks all get a turn.
    LimitaVerificacoes({.Simultaneas = 4, .Espera = std::chrono::seconds(30)});

    // The start page lives in pages/: the sign-in page stands in for it.
    if (!PaginaRegistrada("Inicio_Administrador")) RegistraPagina<TfrmAcesso>("Inicio_Administrador");
    TControlador controlador;
    TSessionStore sessoes(TSessionLimits{});
    TWebDispatcher dispatcher(controlador, [] { return std::make_unique<TfrmAcesso>(); }, sessoes, Ajustes(pasta));

    banco.Exec("FLUSH STATUS");  // the count of the most connections at once starts anew
    std::atomic<int> entraram{0};
    std::vector<std::thread> navegadores;
    for (int t = 0; t < 8; ++t)
        navegadores.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i)
                if (TPaginaDeAcesso(dispatcher, "10.0.0." + std::to_string(t)).Entra("ana", "ana123")) ++entraram;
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

// Many sessions from one address guess passwords of many argon2id users (with the limits
// on failures set out of their way) and keep the one hash-check turn busy; a user from
// another address still signs in every time, after at most two checks of the attacker's
// (the one running and the one first in line).
TEST(SessoesEConexoes, AUserSignsInWhileAnotherAddressGuessesFromManySessions)
{
    test::TestDatabase banco;
    const std::string hash = GeraHashSenha("certa");
    std::string usuarios = "INSERT INTO USUARIOS (USR_CODIGO, USR_ID, USR_EMAIL, USR_SENHA, USR_TIPO, USR_STATUS) VALUES";
    for (int codigo = 1; codigo <= 16; ++codigo) {
        const std::string id = codigo == 1 ? "ana" : "u" + std::to_string(codigo);
        usuarios += std::string(codigo == 1 ? " " : ", ") + "(" + std::to_string(codigo) + ", '" + Criptografa(id) +
                    "', '" + Criptografa(id + "@x.com") + "', '" + (codigo == 1 ? GeraHashSenha("ana123") : hash) +
                    "', 1, 1)";
    }
    banco.Exec(usuarios);
    TempFolder pasta;
    pasta.WriteFile("config.ini", SecaoLocal(banco) + "[ACESSO]\nfalhas_por_id=1000000\nfalhas_por_endereco=1000000\n"
                                                      "verificacoes_simultaneas=1\n");
    CarregaConfiguracao(pasta.Path());
    SetLogFile(pasta.Path() + "/Vendrasol.log");
    // Room for a slow machine: a turn comes in the end.
    LimitaVerificacoes({.Simultaneas = 1, .Espera = std::chrono::seconds(30)});
    if (!PaginaRegistrada("Inicio_Administrador")) RegistraPagina<TfrmAcesso>("Inicio_Administrador");
    TControlador controlador;
    TSessionStore sessoes(TSessionLimits{});
    TWebDispatcher dispatcher(controlador, [] { return std::make_unique<TfrmAcesso>(); }, sessoes, Ajustes(pasta));

    std::atomic<bool> fim{false};
    std::atomic<int> respostas{0};
    std::vector<std::thread> atacantes;
    for (int t = 0; t < 6; ++t)
        atacantes.emplace_back([&, t] {
            TPaginaDeAcesso pagina(dispatcher, "198.51.100.7");
            for (int i = 0; !fim; ++i)
                if (!pagina.Acessa("u" + std::to_string(2 + (t + i) % 15), "errada" + std::to_string(i)).is_null())
                    ++respostas;
        });
    const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (respostas < 16 && std::chrono::steady_clock::now() < prazo)  // the attack is under way
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(respostas, 16);

    for (int i = 0; i < 5; ++i) {
        TPaginaDeAcesso pagina(dispatcher, "203.0.113.5");
        const nlohmann::json resposta = pagina.Acessa("ana", "ana123");
        EXPECT_TRUE(resposta.contains("url")) << "try " << i << ": " << resposta.dump();
    }
    fim = true;
    for (auto& atacante : atacantes) atacante.join();
    sessoes.EndAll();
}

}  // namespace
}  // namespace vs
