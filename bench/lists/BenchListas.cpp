// The list benchmark: the table callbacks of the NCM and subscriber lists over HTTP at
// N concurrent browser sessions, beside the same two SQL statements run directly over
// Connector/C prepared statements at the same concurrency. Prints a Markdown table.
//
//   bench_listas [--http HOST:PORT] [--sessoes 16] [--segundos 10] [--so-direto]
//                [--cenario TEXT] [--usuario admin --senha admin123] [--pid-servidor PID]
//
// The database comes from VS_BENCH_DB_HOST, _PORT, _USER, _PASSWORD and _NAME
// (bench/lists/base.sh env prints them); --http names a running server on the same
// database. Each request is answered three ways in turns: the callback over HTTP (with
// --http), the callback's routine called in this process, and the direct statements;
// --so-direto measures only the latter. --cenario keeps the requests whose name holds
// TEXT. --pid-servidor names the server's process: its CPU time and context switches per
// HTTP request are printed below the table (the server does nothing else meanwhile).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Cenarios.h"
#include "ConsultaDireta.h"
#include "bench/common/SessaoHttp.h"
#include "bench/common/Medicao.h"
#include "pages/Assinantes/TabelaAssinantes.h"
#include "pages/Base_NCM/TabelaNCM.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"

namespace vs::bench {
namespace {

struct TOpcoes {
    std::string httpHost;
    unsigned short httpPorta = 0;
    int sessoes = 16;
    int segundos = 10;
    bool soDireto = false;
    std::string cenario;
    std::string usuario = "admin";
    std::string senha = "admin123";
    int pidServidor = 0;
};

// A way of answering the requests of a scenario, ready on every worker.
using TExecucao = TRequisicao;

// A reply with rows ends with the closing of its "data"; a failed request's ends with its
// "error" member (or, from a server that is not answering the table, is empty).
void ConfereResposta(const std::string& resposta, const char* onde)
{
    const std::string fim = "]}";
    if (resposta.size() < fim.size() || resposta.compare(resposta.size() - fim.size(), fim.size(), fim) != 0)
        throw std::runtime_error(std::string("failed request ") + onde + ": " + resposta.substr(0, 300));
}

TExecucao PreparaDireto(const TBanco& banco, const TCenario& cenario, const TOpcoes& opcoes)
{
    auto consultas = std::make_shared<std::vector<std::unique_ptr<TConsultaDireta>>>();
    for (int w = 0; w < opcoes.sessoes; ++w)
        consultas->push_back(std::make_unique<TConsultaDireta>(banco, cenario));
    return [consultas](int w, std::uint64_t n) { (*consultas)[static_cast<std::size_t>(w)]->Executa(n); };
}

TExecucao PreparaCallback(const TCenario& cenario, const TOpcoes& opcoes)
{
    auto sessoes = std::make_shared<std::vector<std::unique_ptr<TSessaoHttp>>>();
    for (int w = 0; w < opcoes.sessoes; ++w) {
        auto sessao = std::make_unique<TSessaoHttp>(opcoes.httpHost, opcoes.httpPorta);
        sessao->Entra(opcoes.usuario, opcoes.senha);
        sessao->AbrePagina(cenario.pagina);
        if (cenario.indiceUF >= 0)
            sessao->Escolhe("EDTTIC_UF", cenario.indiceUF);
        sessoes->push_back(std::move(sessao));
    }
    return [sessoes, &cenario](int w, std::uint64_t n) {
        ConfereResposta((*sessoes)[static_cast<std::size_t>(w)]->Callback("Tabela", CamposPedido(cenario, n)),
                        "(see the server's log)");
    };
}

// The callback's own routine called in this process on a connection per worker: the
// callback without the web layer.
TExecucao PreparaEmProcesso(const TBanco& banco, const TCenario& cenario, const TOpcoes& opcoes)
{
    struct TConsulta {
        TZConnection conexao;
        TZQuery query{&conexao};
    };
    auto consultas = std::make_shared<std::vector<std::unique_ptr<TConsulta>>>();
    for (int w = 0; w < opcoes.sessoes; ++w) {
        auto c = std::make_unique<TConsulta>();
        Conecta(c->conexao, banco);
        consultas->push_back(std::move(c));
    }
    return [consultas, &cenario](int w, std::uint64_t n) {
        TZQuery& query = (*consultas)[static_cast<std::size_t>(w)]->query;
        const TNameValueList campos(CamposPedido(cenario, n));
        ConfereResposta(cenario.pagina == "Base_NCM" ? RespondeTabelaNCM(query, campos, cenario.uf, false)
                                                     : RespondeTabelaAssinantes(query, campos),
                        "in process");
    };
}

// Measures the ways in rounds that take turns, so that a change of the machine's load
// during the run weighs on all of them alike.
std::vector<TMedida> MedeEmRodadas(const std::vector<TExecucao>& formas, const TOpcoes& opcoes)
{
    const int rodadas = 3;
    const double porRodada = static_cast<double>(opcoes.segundos) / rodadas;
    std::vector<std::vector<double>> latencias(formas.size());
    for (int r = 0; r < rodadas; ++r)
        for (std::size_t f = 0; f < formas.size(); ++f) {
            auto l = Latencias(opcoes.sessoes, std::chrono::milliseconds(500), porRodada, formas[f]);
            latencias[f].insert(latencias[f].end(), l.begin(), l.end());
        }
    std::vector<TMedida> medidas;
    for (auto& l : latencias)
        medidas.push_back(Resume(std::move(l), opcoes.segundos));
    return medidas;
}

// The page statement written in Cenarios.cpp must be the callback's own.
void ConfereTextos(const TBanco& banco)
{
    TZConnection conexao;
    Conecta(conexao, banco);
    TZQuery query(&conexao);
    for (const auto& cenario : Cenarios()) {
        const TNameValueList campos(CamposPedido(cenario, 0));
        const std::string resposta = cenario.pagina == "Base_NCM"
                                         ? RespondeTabelaNCM(query, campos, cenario.uf, false)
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

bool LeOpcoes(int argc, char** argv, TOpcoes& opcoes)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool temValor = i + 1 < argc;
        if (a == "--http" && temValor) {
            if (!SeparaEndereco(argv[++i], opcoes.httpHost, opcoes.httpPorta))
                return false;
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
        } else if (a == "--pid-servidor" && temValor) {
            opcoes.pidServidor = std::stoi(argv[++i]);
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
                     " [--cenario TEXT] [--usuario ID --senha SENHA] [--pid-servidor PID]\n";
        return 2;
    }
    const TBanco banco = BancoDoAmbiente();
    ConfereTextos(banco);
    const bool comCallback = !opcoes.soDireto && opcoes.httpPorta != 0;

    if (opcoes.soDireto)
        std::cout << "| request | direct req/s | p50 ms | p99 ms |\n|---|---:|---:|---:|\n";
    else
        std::cout << "| request | " << (comCallback ? "HTTP callback req/s | p50 ms | p99 ms | " : "")
                  << "in-process callback req/s | direct req/s | p50 ms | p99 ms |"
                  << (comCallback ? " HTTP / direct |" : "") << " in-process / direct |\n|---|"
                  << (comCallback ? "---:|---:|---:|---:|" : "") << "---:|---:|---:|---:|---:|\n";
    std::string usoDoServidor;
    for (const auto& cenario : Cenarios()) {
        if (cenario.nome.find(opcoes.cenario) == std::string::npos)
            continue;
        std::cout << "| " << cenario.nome << " | " << std::flush;
        TOpcoes deste = opcoes;
        deste.segundos = std::max(opcoes.segundos, cenario.segundosMinimos);
        std::vector<TExecucao> formas{PreparaDireto(banco, cenario, deste)};
        if (!opcoes.soDireto)
            formas.push_back(PreparaEmProcesso(banco, cenario, deste));
        auto pedidosHttp = std::make_shared<std::atomic<long>>(0);
        if (comCallback)
            formas.push_back([http = PreparaCallback(cenario, deste), pedidosHttp](int w, std::uint64_t n) {
                http(w, n);
                ++*pedidosHttp;
            });
        const TUsoProcesso antes = UsoDoProcesso(opcoes.pidServidor);
        const std::vector<TMedida> medidas = MedeEmRodadas(formas, deste);
        const TUsoProcesso depois = UsoDoProcesso(opcoes.pidServidor);
        if (comCallback && opcoes.pidServidor != 0 && *pedidosHttp > 0) {
            const auto pedidos = static_cast<double>(pedidosHttp->load());
            usoDoServidor += "- " + cenario.nome + ": server CPU " +
                             Numero((depois.cpuSegundos - antes.cpuSegundos) * 1e3 / pedidos, 3) + " ms, " +
                             Numero(static_cast<double>(depois.trocasDeContexto - antes.trocasDeContexto) / pedidos, 1) +
                             " context switches per HTTP request\n";
        }
        const TMedida& direta = medidas[0];
        const auto taxa = [&](const TMedida& m) { return Numero(100.0 * m.porSegundo / direta.porSegundo, 0) + "%"; };
        if (comCallback)
            std::cout << Numero(medidas[2].porSegundo, 1) << " | " << Numero(medidas[2].p50, 1) << " | "
                      << Numero(medidas[2].p99, 1) << " | ";
        if (!opcoes.soDireto)
            std::cout << Numero(medidas[1].porSegundo, 1) << " | ";
        std::cout << Numero(direta.porSegundo, 1) << " | " << Numero(direta.p50, 1) << " | " << Numero(direta.p99, 1)
                  << " |";
        if (comCallback)
            std::cout << " " << taxa(medidas[2]) << " |";
        if (!opcoes.soDireto)
            std::cout << " " << taxa(medidas[1]) << " |";
        std::cout << "\n";
    }
    if (!usoDoServidor.empty())
        std::cout << "\n" << usoDoServidor;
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
