#pragma once
// The application served over HTTP as main() serves it (its server controller, sign-in
// page and pages, the worker threads and the database pool sized to them, the session
// limits of config.ini), on a free port of 127.0.0.1 with the settings
// CarregaConfiguracao read last; and a browser that drives it from a client address of
// its choice.

#include "core/Acesso.h"
#include "core/Configuracao.h"
#include "core/DataModule.h"
#include "core/Navegacao.h"
#include "core/ServerController.h"
#include "pages/Paginas.h"
#include "platform/web/WebRegistry.h"
#include "platform/web/WebServer.h"
#include "tests/platform/web/HttpTestClient.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace vs::test {

class TAplicacaoHttp {
public:
    TAplicacaoHttp()
    {
        RegistraServerController();
        SetAsMainForm<TfrmAcesso>();
        RegistraPaginas();
        opcoes_.contentFolder = VS_SOURCE_DIR;
        opcoes_.address = "127.0.0.1";
        opcoes_.port = 0;
        opcoes_.extraForms = PaginasRegistradas();
        opcoes_.maxSessions = static_cast<std::size_t>(Configuracao().MaxSessoes);
        opcoes_.sessionsPerUser = static_cast<std::size_t>(Configuracao().SessoesPorUsuario);
        DimensionaPoolDeConexoes(opcoes_.workerThreads);
        servidor_ = std::make_unique<TWebServer>(RegisteredServerController()(), RegisteredMainForm(), opcoes_);
        servidor_->Start();
    }
    ~TAplicacaoHttp() { servidor_->Stop(); }
    TAplicacaoHttp(const TAplicacaoHttp&) = delete;
    TAplicacaoHttp& operator=(const TAplicacaoHttp&) = delete;

    unsigned short Porta() const { return servidor_->Port(); }
    const TWebServerOptions& Opcoes() const { return opcoes_; }

private:
    TWebServerOptions opcoes_;
    std::unique_ptr<TWebServer> servidor_;
};

// One browser: its cookies, its page and the numbers its events carry. Its requests come
// from `origem` (any of 127.0.0.0/8; empty: 127.0.0.1), which it may change between them.
class TNavegadorHttp {
public:
    explicit TNavegadorHttp(unsigned short porta, std::string origem = "") : porta_(porta), origem_(std::move(origem)) {}

    void MudaOrigem(std::string origem) { origem_ = std::move(origem); }

    // A new session's sign-in page; its HTML.
    THttpResult AbreAcesso()
    {
        const auto criada = HttpGet(porta_, "/", cookies_, origem_);
        EXPECT_EQ(criada.status, 302u);
        return Desenha(criada.Header("location"));
    }

    THttpResult Desenha(const std::string& url)
    {
        url_ = url;
        auto desenhada = HttpGet(porta_, url_, cookies_, origem_);
        EXPECT_EQ(desenhada.status, 200u) << url_;
        std::smatch track;
        if (std::regex_search(desenhada.body, track, std::regex("\"track\":(\\d+)"))) track_ = track[1].str();
        return desenhada;
    }

    // A click on `controle` with the values of the page's edits, as it comes back.
    THttpResult Envia(const std::string& controle, std::vector<std::pair<std::string, std::string>> valores)
    {
        valores.insert(valores.begin(), {{"vs_track", track_},
                                         {"vs_seq", std::to_string(++sequencia_)},
                                         {"vs_control", controle},
                                         {"vs_event", "click"}});
        return HttpPost(porta_, url_ + "event", FormBody(valores), "application/x-www-form-urlencoded", cookies_,
                        origem_);
    }

    nlohmann::json Evento(const std::string& controle, std::vector<std::pair<std::string, std::string>> valores)
    {
        const auto resposta = Envia(controle, std::move(valores));
        EXPECT_EQ(resposta.status, 200u) << resposta.body;
        return nlohmann::json::parse(resposta.body, nullptr, false);
    }

    // The sign-in button's reply.
    nlohmann::json Acessa(const std::string& id, const std::string& senha)
    {
        return Evento("BTNACESSAR", {{"EDTUSR_EMAIL", id}, {"EDTUSR_SENHA", senha}});
    }

    void Entra(const std::string& id, const std::string& senha)
    {
        AbreAcesso();
        const auto resposta = Acessa(id, senha);
        ASSERT_TRUE(resposta.contains("url")) << resposta.dump();
        Desenha(resposta["url"]);
    }

    // A side-menu click: the page named `pagina` opens and is drawn; its HTML.
    THttpResult AbreMenu(const std::string& pagina)
    {
        const auto resposta = Evento("IWBTNACAO", {{"IWACAO", "Menu|" + pagina}});
        EXPECT_TRUE(resposta.value("reload", false)) << resposta.dump();
        return Desenha(url_);
    }

    // The first page of the NCM list, as the table plug-in asks for it.
    THttpResult PedeTabela()
    {
        return HttpPost(porta_, url_ + "callback/Tabela",
                        FormBody({{"draw", "1"}, {"start", "0"}, {"length", "10"}, {"search[value]", ""},
                                  {"order[0][column]", "0"}, {"order[0][dir]", "asc"}}),
                        "application/x-www-form-urlencoded", cookies_, origem_);
    }

private:
    unsigned short porta_;
    std::string origem_;
    TCookieJar cookies_;
    std::string url_;
    std::string track_;
    unsigned long long sequencia_ = 0;
};

}  // namespace vs::test
