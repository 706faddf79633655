#pragma once
// A browser session and a page without a browser: the web layer's request dispatcher
// with the repository's form texts and templates, a server controller that gives every
// new session a real user session on the suite's throw-away database, and helpers that
// draw the active page and send actions through IWACAO/IWBTNACAO the way the page
// scripts do. Each test prepares the session's records with `Prepara` before it opens
// the first page.
//
//   AbrePagina<TfrmInicio_Administrador>();      // new session, page drawn
//   auto resposta = EnviaAcao("Menu|Sair");      // the event's JSON reply

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Configuracao.h"
#include "core/Criptografia.h"
#include "core/Log.h"
#include "core/Navegacao.h"
#include "core/UserSession.h"
#include "pages/Inicio_Assinante/Inicio_Assinante.h"
#include "pages/Paginas.h"
#include "platform/web/IWServerControllerBase.h"
#include "platform/web/SessionStore.h"
#include "platform/web/WebDispatcher.h"
#include "platform/web/WebLog.h"
#include "support/FormEncode.h"
#include "support/Navegador.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"

namespace vs::test {

class TControladorPaginas : public TIWServerControllerBase {
public:
    explicit TControladorPaginas(std::function<void(TfrmUserSession&)>& prepara) : prepara_(prepara)
    {
        AppName = Description = DisplayName = "Vendrasol";
        BackButtonOptions.WarningMessage = "Recurso não disponível";
        SessionOptions.SessionTimeout = 60;
        BindNewSession([this](TIWApplication& sessao) {
            auto dados = std::make_unique<TfrmUserSession>();
            if (prepara_) prepara_(*dados);
            sessao.SetData(std::move(dados));
        });
    }

private:
    std::function<void(TfrmUserSession&)>& prepara_;
};

class PaginaWebFixture : public ::testing::Test {
protected:
    // Every page is registered, so that the action channel can open any of them.
    static void SetUpTestSuite()
    {
        RegistraPaginas();
        banco_ = std::make_unique<TestDatabase>();
    }
    static void TearDownTestSuite() { banco_.reset(); }

    void SetUp() override
    {
        EscreveConfig();
        CarregaConfiguracao(pasta_.Path());
        SetLogFile(pasta_.Path() + "/Vendrasol.log");
        SetWebLogSink([](std::string_view linha) { GravaLog(linha); });  // as the server does
    }

    void TearDown() override
    {
        SetWebLogSink(nullptr);
        if (store_) store_->EndAll();
        dispatcher_.reset();
        store_.reset();
    }

    // The application folder's config.ini, pointing at the suite's database, with `local`
    // (lines such as "limite_consulta=1\n") added to its LOCAL section. A session reads it
    // when it starts: before the test's first page.
    void EscreveConfig(const std::string& local = "")
    {
        ConfiguraBanco(banco_->Server().Host, banco_->Server().Port, local);
    }

    // The same, with the database server reached at `host`:`porta` (a relay in front of the
    // test server, say) by the sessions started from now on.
    void ConfiguraBanco(const std::string& host, int porta, const std::string& local = "")
    {
        const auto& s = banco_->Server();
        pasta_.WriteFile("config.ini", "[LOCAL]\ndatabase=" + banco_->Name() + "\nhost=" + host +
                                           "\nport=" + std::to_string(porta) + "\nuser=" + s.User +
                                           "\npassword=" + Criptografa(s.Password) + "\n" + local);
    }

    static void Exec(const std::string& script) { banco_->Exec(script); }
    // Runs `acao` while another database session holds `tabela` locked for writing, as
    // another program may (past the sessions' time limit, with "limite_consulta=1" in
    // the config); the lock ends however `acao` ends. What `acao` gives.
    template <class F>
    static auto ComTabelaTravada(const std::string& tabela, F acao)
    {
        struct TTrava {
            explicit TTrava(const std::string& t) { Exec("LOCK TABLES " + t + " WRITE"); }
            ~TTrava() { Exec("UNLOCK TABLES"); }
        } trava(tabela);
        return acao();
    }
    static const TestServer& ServidorBanco() { return banco_->Server(); }
    // One value of the database (the first column of the first row) as text; "<nenhuma>"
    // when there is no row.
    static std::string Valor(const std::string& select)
    {
        TZQuery query(&banco_->Connection());
        query.SetSQL({select});
        query.Open();
        return query.Eof() ? std::string("<nenhuma>") : query.Field(0).AsString();
    }
    std::string Log() const { return pasta_.ReadFile("Vendrasol.log"); }

    // Whether one of the scripts of an event's reply holds `trecho`.
    static bool TemScript(const nlohmann::json& resposta, const std::string& trecho)
    {
        for (const auto& s : resposta.at("scripts"))
            if (s.get<std::string>().find(trecho) != std::string::npos)
                return true;
        return false;
    }

    // Signs the session in as user `codigo` of `tipo` with the side menu offering `menu`.
    void Entra(int codigo, int tipo, std::vector<std::string> menu = {})
    {
        Prepara = [codigo, tipo, menu](TfrmUserSession& s) {
            s.Sistema->Usuario->Codigo = codigo;
            s.Sistema->Usuario->Tipo = tipo;
            s.MenuFormularios = menu;
        };
    }

    // Starts a session whose first page is `F` and draws it; the page's HTML.
    template <class F>
    std::string AbrePagina(const std::string& formsFolder = VS_SOURCE_DIR "/forms",
                           const std::string& templatesFolder = VS_SOURCE_DIR "/templates")
    {
        TDispatcherSettings ajustes;
        ajustes.formsFolder = formsFolder;
        ajustes.templatesFolder = templatesFolder;
        ajustes.wwwrootFolder = VS_SOURCE_DIR "/templates/wwwroot";
        ajustes.nodeModulesFolder = VS_SOURCE_DIR "/node_modules";
        ajustes.usersFolder = pasta_.Path();
        outro_ = {};
        controlador_ = std::make_unique<TControladorPaginas>(Prepara);
        store_ = std::make_unique<TSessionStore>(TSessionLimits{});
        dispatcher_ = std::make_unique<TWebDispatcher>(*controlador_, [] { return std::make_unique<F>(); }, *store_,
                                                       ajustes);
        navegador_ = std::make_unique<TNavegador>(*dispatcher_);
        return IniciaSessao();
    }

    // Goes over to the other browser, another user's on the same server, and back: the
    // calls after it act in that browser. Its session starts at the first change, on the
    // page that the last AbrePagina opened.
    void TrocaNavegador()
    {
        std::swap(navegador_, outro_.navegador);
        std::swap(url_, outro_.url);
        std::swap(sessao_, outro_.sessao);
        std::swap(track_, outro_.track);
        std::swap(sequencia_, outro_.sequencia);
        if (!navegador_) {
            navegador_ = std::make_unique<TNavegador>(*dispatcher_);
            IniciaSessao();
        }
    }

    // Draws the session's active page again (OnRefreshForm runs); its HTML.
    std::string Desenha()
    {
        const http::Response desenhada = Chama("GET", url_);
        EXPECT_EQ(desenhada.status, 200u) << desenhada.body;
        std::smatch track;
        if (std::regex_search(desenhada.body, track, std::regex("\"track\":(\\d+)"))) track_ = track[1].str();
        return desenhada.body;
    }

    // The start-up state that a drawn page hands to the client runtime (its "init"
    // scripts among others).
    static nlohmann::json Boot(const std::string& html)
    {
        const std::string inicio = "VS.boot(";
        const auto de = html.rfind(inicio);
        const auto ate = html.rfind(");</script>");
        if (de == std::string::npos || ate == std::string::npos || ate < de) return nlohmann::json::object();
        return nlohmann::json::parse(html.substr(de + inicio.size(), ate - de - inicio.size()));
    }

    // Writes `acao` into IWACAO and clicks IWBTNACAO; the event's JSON reply.
    nlohmann::json EnviaAcao(const std::string& acao)
    {
        const http::Response r = Chama("POST", url_ + "event",
                                       "vs_track=" + track_ + "&vs_seq=" + std::to_string(++sequencia_) +
                                           "&vs_control=IWBTNACAO&vs_event=click&IWACAO=" +
                                           FormEncode(acao));
        EXPECT_EQ(r.status, 200u) << r.body;
        return Segue(nlohmann::json::parse(r.body));
    }

    // Any event of a control (`valores`: the control values the page sends with it); the
    // event's JSON reply, answered with HTTP status `status`.
    nlohmann::json EnviaEvento(const std::string& controle, const std::string& evento,
                               const std::vector<std::pair<std::string, std::string>>& valores = {},
                               unsigned status = 200)
    {
        std::vector<std::pair<std::string, std::string>> campos = {
            {"vs_track", track_}, {"vs_seq", std::to_string(++sequencia_)}, {"vs_control", controle}, {"vs_event", evento}};
        campos.insert(campos.end(), valores.begin(), valores.end());
        const http::Response r = Chama("POST", url_ + "event", FormBody(campos));
        EXPECT_EQ(r.status, status) << r.body;
        return Segue(nlohmann::json::parse(r.body));
    }

    // POSTs `campos` to the active page's named callback; the reply's body.
    std::string ChamaCallback(const std::string& nome,
                              const std::vector<std::pair<std::string, std::string>>& campos)
    {
        const http::Response r = Chama("POST", url_ + "callback/" + nome, FormBody(campos));
        EXPECT_EQ(r.status, 200u) << r.body;
        return r.body;
    }

    // The session's user session and its active page; null once the session has ended.
    TfrmUserSession* Sessao() const
    {
        auto s = store_->Find(sessao_);
        return s ? dynamic_cast<TfrmUserSession*>(s->Application().Data()) : nullptr;
    }
    TIWAppForm* PaginaAtiva() const
    {
        auto s = store_->Find(sessao_);
        return s ? s->Application().ActiveForm() : nullptr;
    }
    // A control of the active page; std::runtime_error when there is no page or no such control.
    template <class C>
    C& ControleAtivo(const std::string& nome) const
    {
        C* controle = PaginaAtiva() ? PaginaAtiva()->FindControlAs<C>(nome) : nullptr;
        if (controle == nullptr) throw std::runtime_error("the active page has no control " + nome);
        return *controle;
    }

    std::function<void(TfrmUserSession&)> Prepara;

private:
    http::Response Chama(const std::string& metodo, const std::string& alvo, const std::string& corpo = "")
    {
        return navegador_->Chama(metodo, alvo, corpo);
    }

    // A new session in the current browser, its first page drawn; the page's HTML.
    std::string IniciaSessao()
    {
        const http::Response criada = Chama("GET", "/");
        EXPECT_EQ(criada.status, 302u);
        url_ = criada.Header("Location");
        sessao_ = url_.substr(1, url_.size() - 2);
        sequencia_ = 0;
        return Desenha();
    }

    // An event's reply that moves the session (a sign-in) moves the page too.
    nlohmann::json Segue(nlohmann::json resposta)
    {
        if (resposta.contains("url")) {
            url_ = resposta["url"];
            sessao_ = url_.substr(1, url_.size() - 2);
        }
        return resposta;
    }

    inline static std::unique_ptr<TestDatabase> banco_;
    TempFolder pasta_;
    std::unique_ptr<TControladorPaginas> controlador_;
    std::unique_ptr<TSessionStore> store_;
    std::unique_ptr<TWebDispatcher> dispatcher_;
    std::unique_ptr<TNavegador> navegador_;  // the browser, which keeps the session's cookie
    std::string url_;
    std::string sessao_;
    std::string track_;
    unsigned long long sequencia_ = 0;  // the last event's number: the next one is above it
    struct {
        std::unique_ptr<TNavegador> navegador;
        std::string url, sessao, track;
        unsigned long long sequencia = 0;
    } outro_;  // the other browser, while this one is in use
};

}  // namespace vs::test
