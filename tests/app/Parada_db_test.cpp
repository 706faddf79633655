// SIGTERM ends the server (the vendrasol program, run as a child process on a free port of
// 127.0.0.1 against the throw-away database) cleanly within 5 s, whatever it is doing:
// idle; with kept-alive and half-sent connections open; with sign-ins waiting on the user
// table, which another connection keeps locked; during a sign-in flood from 32 addresses.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

#include "tests/app/AplicacaoHttp.h"
#include "core/Criptografia.h"
#include "core/SenhaUsuario.h"
#include "platform/db/ZQuery.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"

namespace vs {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::TNavegadorHttp;

// The vendrasol program serving from the folder `pasta` (its config.ini, its current
// folder) on a free port; its standard output and error go to files there. Killed, when
// it still runs, as the object goes.
class TServidor {
public:
    explicit TServidor(const test::TempFolder& pasta) : pasta_(pasta)
    {
        std::filesystem::remove(pasta.Path() + "/saida.txt");  // an earlier server's
        const std::string comando = "cd '" + pasta.Path() + "' && exec '" VS_SERVIDOR "' '" + pasta.Path() +
                                    "' --content '" VS_SOURCE_DIR "' >saida.txt 2>erros.txt";
        const char* argv[] = {"/bin/sh", "-c", comando.c_str(), nullptr};
        if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
            throw std::runtime_error("the server could not be started");
        const std::regex servindo("serving on 127\\.0\\.0\\.1:(\\d+)\n");
        for (const auto limite = Clock::now() + 30s; Clock::now() < limite && Rodando(); std::this_thread::sleep_for(20ms)) {
            std::smatch porta;
            const std::string saida = pasta_.ReadFile("saida.txt");
            if (std::regex_search(saida, porta, servindo)) {
                porta_ = static_cast<unsigned short>(std::stoi(porta[1].str()));
                return;
            }
        }
    }
    ~TServidor()
    {
        if (!Rodando()) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

    unsigned short Porta() const { return porta_; }
    std::string Erros() const { return pasta_.ReadFile("erros.txt"); }

    // Sends SIGTERM and waits up to `prazo` for the process to end: how it ended
    // ("status N", "signal N"), or "still running".
    std::string Para(std::chrono::milliseconds prazo)
    {
        kill(pid_, SIGTERM);
        for (const auto limite = Clock::now() + prazo; Clock::now() < limite; std::this_thread::sleep_for(10ms))
            if (!Rodando())
                return WIFEXITED(status_) ? "status " + std::to_string(WEXITSTATUS(status_))
                                          : "signal " + std::to_string(WTERMSIG(status_));
        return "still running";
    }

private:
    bool Rodando()
    {
        if (ended_) return false;
        ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
        return !ended_;
    }

    const test::TempFolder& pasta_;
    pid_t pid_ = 0;
    bool ended_ = false;
    int status_ = 0;
    unsigned short porta_ = 0;
};

// What keeps the server busy until it has stopped; its end releases the rest.
using TEstado = std::shared_ptr<void>;

// A kept-alive connection between requests, a request's header half sent, a body half sent.
TEstado ConexoesAbertas(unsigned short porta)
{
    auto conexoes = std::make_shared<std::vector<std::unique_ptr<test::TRawConnection>>>();
    for (int i = 0; i < 3; ++i) conexoes->push_back(std::make_unique<test::TRawConnection>(porta));
    (*conexoes)[0]->Send("GET /vsweb.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ((*conexoes)[0]->Read().status, 200u);
    (*conexoes)[1]->Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    (*conexoes)[2]->Send("POST /vsweb.js HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\nmetade");
    std::this_thread::sleep_for(200ms);  // read by the server
    return conexoes;
}

// Sign-ins waiting on the user table, which another connection keeps locked.
TEstado EntradasNaTabelaTravada(unsigned short porta, test::TestDatabase& banco)
{
    struct TTrava {
        std::vector<std::unique_ptr<TNavegadorHttp>> visitantes;
        TZConnection trava;
        std::vector<std::future<void>> entradas;
        ~TTrava()
        {
            trava.ExecuteScript("UNLOCK TABLES");
            for (auto& entrada : entradas) entrada.wait();
        }
    };
    auto estado = std::make_shared<TTrava>();
    for (int i = 0; i < 8; ++i) {
        estado->visitantes.push_back(std::make_unique<TNavegadorHttp>(porta, "127.0.0." + std::to_string(11 + i)));
        estado->visitantes.back()->AbreAcesso();
    }
    banco.Connect(estado->trava);
    estado->trava.ExecuteScript("LOCK TABLES USUARIOS WRITE");
    for (auto& visitante : estado->visitantes)
        estado->entradas.push_back(std::async(std::launch::async, [&visitante = *visitante] {
            try {
                visitante.Envia("BTNACESSAR", {{"EDTUSR_EMAIL", "ana"}, {"EDTUSR_SENHA", "ana123"}});
            } catch (const std::exception&) {  // the server went away
            }
        }));
    const std::string aguardam = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '" + banco.Name() +
                                 "' AND STATE LIKE 'Waiting for table%'";
    for (const auto limite = Clock::now() + 10s; Clock::now() < limite; std::this_thread::sleep_for(20ms)) {
        TZQuery query(&banco.Connection());
        query.SetSQL({aguardam});
        query.Open();
        if (query.Field(0).AsInteger() > 0) return estado;
    }
    ADD_FAILURE() << "no sign-in waits on the locked table";
    return estado;
}

// 32 addresses post wrong sign-ins without pause, each of an ID nobody has.
TEstado InundacaoDeEntradas(unsigned short porta)
{
    struct TInundacao {
        std::atomic<bool> fim{false};
        std::atomic<int> prontos{0};  // guessers on their sign-in page
        std::vector<std::thread> guessers;
        ~TInundacao()
        {
            fim = true;
            for (auto& guesser : guessers) guesser.join();
        }
    };
    auto estado = std::make_shared<TInundacao>();
    for (int i = 0; i < 32; ++i)
        estado->guessers.emplace_back([porta, i, &fim = estado->fim, &prontos = estado->prontos] {
            try {
                TNavegadorHttp adivinho(porta, "127.0.1." + std::to_string(1 + i));
                adivinho.AbreAcesso();
                ++prontos;
                for (int n = 0; !fim; ++n)
                    adivinho.Envia("BTNACESSAR", {{"EDTUSR_EMAIL", "u" + std::to_string(i) + "-" + std::to_string(n)},
                                                  {"EDTUSR_SENHA", "errada"}});
            } catch (const std::exception&) {  // the server went away
            }
        });
    // Every guesser at work (a loaded machine opens 32 pages slowly), for a moment.
    for (const auto limite = Clock::now() + 30s; estado->prontos < 32 && Clock::now() < limite;)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(estado->prontos, 32);
    std::this_thread::sleep_for(500ms);
    return estado;
}

TEST(Parada, SigtermEncerraOServidorEmCincoSegundosEmQualquerEstado)
{
    test::TestDatabase banco;
    banco.Exec("INSERT INTO USUARIOS (USR_CODIGO, USR_ID, USR_EMAIL, USR_SENHA, USR_TIPO, USR_STATUS, USR_NOME) VALUES"
               " (1, '" + Criptografa("ana") + "', '" + Criptografa("ana@x.com") + "', '" + GeraHashSenha("ana123") +
               "', 1, 1, 'Ana')");
    test::TempFolder pasta;
    const auto& s = banco.Server();
    pasta.WriteFile("config.ini", "[LOCAL]\ndatabase=" + banco.Name() + "\nhost=" + s.Host + "\nport=" +
                                      std::to_string(s.Port) + "\nuser=" + s.User + "\npassword=" +
                                      Criptografa(s.Password) + "\n[SERVIDOR]\nendereco=127.0.0.1\nporta=0\n"
                                      "[ACESSO]\nfalhas_por_endereco=1000000\n[LOG]\narquivo=" + pasta.Path() +
                                      "/Vendrasol.log\n");
    const struct {
        const char* estado;
        std::function<TEstado(unsigned short)> prepara;
    } casos[] = {
        {"idle", [](unsigned short) { return nullptr; }},
        {"kept-alive and half-sent connections", ConexoesAbertas},
        {"sign-ins waiting on a locked table", [&banco](unsigned short porta) { return EntradasNaTabelaTravada(porta, banco); }},
        {"a sign-in flood", InundacaoDeEntradas},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.estado);
        TServidor servidor(pasta);
        ASSERT_NE(servidor.Porta(), 0) << servidor.Erros();
        const TEstado estado = caso.prepara(servidor.Porta());
        EXPECT_EQ(servidor.Para(5s), "status 0") << servidor.Erros();
    }
}

}  // namespace
}  // namespace vs
