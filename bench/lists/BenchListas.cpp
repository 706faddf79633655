// The list benchmark: the table callbacks of the NCM and subscriber lists over HTTP at
// N concurrent browser sessions, beside the same two SQL statements run directly over
// Connector/C prepared statements at the same concurrency. Prints a Markdown table.
//
//   bench_listas [--http HOST:PORT] [--sessoes 16] [--segundos 10] [--so-direto]
//                [--cenario TEXT] [--usuario admin --senha admin123]
//
// The database comes from VS_BENCH_DB_HOST, _PORT, _USER, _PASSWORD and _NAME
// (bench/lists/base.sh env prints them); --http names a running server on the same
// database. Without --http (or with --so-direto) only the direct statements run;
// --cenario keeps the requests whose name holds TEXT.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Cenarios.h"
#include "ConsultaDireta.h"
#include "SessaoHttp.h"
#include "pages/TabelaAssinantes.h"
#include "pages/TabelaNCM.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"

namespace vs::bench {
namespace {

using Relogio = std::chrono::steady_clock;

struct TOpcoes {
    std::string httpHost;
    unsigned short httpPorta = 0;
    int sessoes = 16;
    int segundos = 10;
    bool soDireto = false;
    std::string cenario;
    std::string usuario = "admin";
    std::string senha = "admin123";
};

struct TMedida {
    double porSegundo = 0;
    double p50 = 0;  // ms
    double p99 = 0;
};

std::string Ambiente(const char* nome)
{
    const char* valor = std::getenv(nome);
    if (!valor)
        throw std::runtime_error(std::string(nome) + " is not set (see bench/lists/base.sh env)");
    return valor;
}

TBanco BancoDoAmbiente()
{
    TBanco banco;
    banco.host = Ambiente("VS_BENCH_DB_HOST");
    banco.port = static_cast<unsigned>(std::stoul(Ambiente("VS_BENCH_DB_PORT")));
    banco.usuario = Ambiente("VS_BENCH_DB_USER");
    banco.senha = Ambiente("VS_BENCH_DB_PASSWORD");
    banco.nome = Ambiente("VS_BENCH_DB_NAME");
    return banco;
}

// Runs `executa` (request number n of worker w) on every worker: one second of warm-up,
// then `segundos` of measurement.
TMedida Mede(int trabalhadores, int segundos, const std::function<void(int, std::uint64_t)>& executa)
{
    std::vector<std::vector<double>> latencias(static_cast<std::size_t>(trabalhadores));
    std::atomic<bool> medindo{false};
    std::atomic<bool> fim{false};
    std::vector<std::thread> threads;
    std::atomic<int> erros{0};
    for (int w = 0; w < trabalhadores; ++w) {
        threads.emplace_back([&, w] {
            try {
                for (std::uint64_t n = 0; !fim; ++n) {
                    const auto antes = Relogio::now();
                    executa(w, n);
                    const std::chrono::duration<double, std::milli> ms = Relogio::now() - antes;
                    if (medindo && !fim)
                        latencias[static_cast<std::size_t>(w)].push_back(ms.count());
                }
            } catch (const std::exception& e) {
                std::cerr << "worker " << w << ": " << e.what() << "\n";
                ++erros;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    medindo = true;
    std::this_thread::sleep_for(std::chrono::seconds(segundos));
    fim = true;
    for (auto& t : threads)
        t.join();
    if (erros > 0)
        throw std::runtime_error("the measurement failed");

    std::vector<double> todas;
    for (const auto& l : latencias)
        todas.insert(todas.end(), l.begin(), l.end());
    std::sort(todas.begin(), todas.end());
    TMedida medida;
    if (todas.empty())
        return medida;
    medida.porSegundo = static_cast<double>(todas.size()) / segundos;
    medida.p50 = todas[todas.size() / 2];
    medida.p99 = todas[std::min(todas.size() - 1, todas.size() * 99 / 100)];
    return medida;
}

TMedida MedeDireto(const TBanco& banco, const TCenario& cenario, const TOpcoes& opcoes)
{
    std::vector<std::unique_ptr<TConsultaDireta>> consultas;
    for (int w = 0; w < opcoes.sessoes; ++w)
        consultas.push_back(std::make_unique<TConsultaDireta>(banco, cenario));
    return Mede(opcoes.sessoes, opcoes.segundos,
                [&](int w, std::uint64_t n) { consultas[static_cast<std::size_t>(w)]->Executa(n); });
}

TMedida MedeCallback(const TCenario& cenario, const TOpcoes& opcoes)
{
    std::vector<std::unique_ptr<TSessaoHttp>> sessoes;
    for (int w = 0; w < opcoes.sessoes; ++w) {
        auto sessao = std::make_unique<TSessaoHttp>(opcoes.httpHost, opcoes.httpPorta);
        sessao->Entra(opcoes.usuario, opcoes.senha);
        sessao->AbrePagina(cenario.pagina);
        if (cenario.indiceUF >= 0)
            sessao->Escolhe("EDTTIC_UF", cenario.indiceUF);
        sessoes.push_back(std::move(sessao));
    }
    return Mede(opcoes.sessoes, opcoes.segundos, [&](int w, std::uint64_t n) {
        const std::string resposta = sessoes[static_cast<std::size_t>(w)]->Callback("Tabela", CamposPedido(cenario, n));
        if (resposta.empty())
            throw std::runtime_error("empty reply (see the server's log)");
    });
}

// The page statement written in Cenarios.cpp must be the callback's own.
void ConfereTextos(const TBanco& banco)
{
    TZConnection conexao;
    conexao.HostName = banco.host;
    conexao.Port = static_cast<int>(banco.port);
    conexao.User = banco.usuario;
    conexao.Password = banco.senha;
    conexao.Database = banco.nome;
    TZQuery query(&conexao);
    for (const auto& cenario : Cenarios()) {
        const TNameValueList campos(CamposPedido(cenario, 0));
        bool ordemInicial = false;
        const std::string resposta = cenario.pagina == "Base_NCM"
                                         ? RespondeTabelaNCM(query, campos, cenario.uf, ordemInicial)
                                         : RespondeTabelaAssinantes(query, campos);
        if (query.SQL.Text() != cenario.sqlPagina)
            throw std::runtime_error("the page statement of \"" + cenario.nome + "\" differs from the callback's:\n" +
                                     query.SQL.Text());
        const auto json = nlohmann::json::parse(resposta);
        TConsultaDireta direta(banco, cenario);
        if (direta.Executa(0) != static_cast<int>(json.at("data").size()))
            throw std::runtime_error("the direct statements of \"" + cenario.nome + "\" give other rows");
        std::cerr << cenario.nome << ": " << json.at("recordsTotal") << " rows match\n";
    }
}

std::string Numero(double valor, int casas)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.*f", casas, valor);
    return texto;
}

bool LeOpcoes(int argc, char** argv, TOpcoes& opcoes)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool temValor = i + 1 < argc;
        if (a == "--http" && temValor) {
            const std::string alvo = argv[++i];
            const auto doisPontos = alvo.rfind(':');
            if (doisPontos == std::string::npos)
                return false;
            opcoes.httpHost = alvo.substr(0, doisPontos);
            opcoes.httpPorta = static_cast<unsigned short>(std::stoi(alvo.substr(doisPontos + 1)));
        } else if (a == "--sessoes" && temValor) {
            opcoes.sessoes = std::stoi(argv[++i]);
        } else if (a == "--segundos" && temValor) {
            opcoes.segundos = std::stoi(argv[++i]);
        } else if (a == "--usuario" && temValor) {
            opcoes.usuario = argv[++i];
        } else if (a == "--senha" && temValor) {
            opcoes.senha = argv[++i];
        } else if (a == "--cenario" && temValor) {
            opcoes.cenario = argv[++i];
        } else if (a == "--so-direto") {
            opcoes.soDireto = true;
        } else {
            return false;
        }
    }
    return true;
}

int Principal(int argc, char** argv)
{
    TOpcoes opcoes;
    if (!LeOpcoes(argc, argv, opcoes)) {
        std::cerr << "usage: bench_listas [--http HOST:PORT] [--sessoes N] [--segundos S] [--so-direto]"
                     " [--cenario TEXT] [--usuario ID --senha SENHA]\n";
        return 2;
    }
    const TBanco banco = BancoDoAmbiente();
    ConfereTextos(banco);
    const bool comCallback = !opcoes.soDireto && opcoes.httpPorta != 0;

    std::cout << "| request | " << (comCallback ? "callback req/s | p50 ms | p99 ms | " : "")
              << "direct req/s | p50 ms | p99 ms |" << (comCallback ? " callback / direct |" : "") << "\n";
    std::cout << "|---|" << (comCallback ? "---:|---:|---:|" : "") << "---:|---:|---:|" << (comCallback ? "---:|" : "")
              << "\n";
    for (const auto& cenario : Cenarios()) {
        if (cenario.nome.find(opcoes.cenario) == std::string::npos)
            continue;
        std::cout << "| " << cenario.nome << " | " << std::flush;
        TMedida callback;
        if (comCallback) {
            callback = MedeCallback(cenario, opcoes);
            std::cout << Numero(callback.porSegundo, 0) << " | " << Numero(callback.p50, 2) << " | "
                      << Numero(callback.p99, 2) << " | " << std::flush;
        }
        const TMedida direta = MedeDireto(banco, cenario, opcoes);
        std::cout << Numero(direta.porSegundo, 0) << " | " << Numero(direta.p50, 2) << " | " << Numero(direta.p99, 2)
                  << " |";
        if (comCallback)
            std::cout << " " << Numero(100.0 * callback.porSegundo / direta.porSegundo, 1) << "% |";
        std::cout << "\n";
    }
    return 0;
}

}  // namespace
}  // namespace vs::bench

int main(int argc, char** argv)
{
    try {
        return vs::bench::Principal(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "bench_listas: " << e.what() << "\n";
        return 1;
    }
}
