// The administrator start page under load: N browser sessions, each signed in as an
// administrator on its own keep-alive connection, draw the start page over and over, all
// at once. Two measurements, each after one second of warm-up:
//   - a full draw (GET /<session>/): the chart's two log queries, the notification
//     drop-down's query, the tags and the page;
//   - the page opened anew through the side menu ("Menu|Inicio_Administrador") and
//     drawn: also the page's creation and its three figures (four more queries).
// Prints a Markdown table of requests per second and latencies.
//
//   bench_inicio --http HOST:PORT [--sessoes 32] [--segundos 10] [--usuario admin --senha admin123]

#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "SessaoHttp.h"
#include "bench/common/Medicao.h"

namespace vs::bench {
namespace {

struct TOpcoes {
    std::string host;
    unsigned short porta = 0;
    int sessoes = 32;
    int segundos = 10;
    std::string usuario = "admin";
    std::string senha = "admin123";
};

// Runs `executa` on every session's own thread, all at once, for `segundos` after one
// second of warm-up.
TMedida Mede(int sessoes, int segundos, const std::function<void(int)>& executa)
{
    std::vector<double> latencias =
        Latencias(sessoes, std::chrono::seconds(1), segundos, [&](int s, std::uint64_t) { executa(s); });
    if (latencias.empty())
        throw std::runtime_error("no request completed");
    return Resume(std::move(latencias), segundos);
}

// A full draw must carry the figures and the chart, or the server failed quietly.
void ConfereDesenho(const std::string& html)
{
    if (html.find("data-vs-pagina=\"Inicio_Administrador\"") == std::string::npos ||
        html.find("new Chart(multipleLineChart") == std::string::npos ||
        html.find("cadastrados</small>") == std::string::npos)
        throw std::runtime_error("the start page came without its figures or its chart (see the server's log)");
}

void Linha(const std::string& nome, const TMedida& m)
{
    std::cout << "| " << nome << " | " << Numero(m.porSegundo, 0) << " | " << Numero(m.p50, 2) << " ms | "
              << Numero(m.p99, 2) << " ms | " << Numero(m.maximo, 2) << " ms |\n";
}

bool LeOpcoes(int argc, char** argv, TOpcoes& opcoes)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string valor = argv[++i];
        if (a == "--http") {
            if (!SeparaEndereco(valor, opcoes.host, opcoes.porta))
                return false;
        } else if (a == "--sessoes") {
            opcoes.sessoes = std::stoi(valor);
        } else if (a == "--segundos") {
            opcoes.segundos = std::stoi(valor);
        } else if (a == "--usuario") {
            opcoes.usuario = valor;
        } else if (a == "--senha") {
            opcoes.senha = valor;
        } else {
            return false;
        }
    }
    return !opcoes.host.empty() && opcoes.sessoes > 0 && opcoes.segundos > 0;
}

int Executa(const TOpcoes& opcoes)
{
    std::vector<std::unique_ptr<TSessaoHttp>> sessoes;
    for (int s = 0; s < opcoes.sessoes; ++s) {
        auto sessao = std::make_unique<TSessaoHttp>(opcoes.host, opcoes.porta);
        sessao->Entra(opcoes.usuario, opcoes.senha);
        ConfereDesenho(sessao->Desenha());
        sessoes.push_back(std::move(sessao));
    }
    const auto sessao = [&](int s) -> TSessaoHttp& { return *sessoes[static_cast<std::size_t>(s)]; };

    const TMedida desenho = Mede(opcoes.sessoes, opcoes.segundos, [&](int s) { sessao(s).Desenha(); });
    const TMedida abertura =
        Mede(opcoes.sessoes, opcoes.segundos, [&](int s) { sessao(s).AbrePagina("Inicio_Administrador"); });
    for (int s = 0; s < opcoes.sessoes; ++s)
        ConfereDesenho(sessao(s).Desenha());

    std::cout << "| measurement (" << opcoes.sessoes << " sessions) | per second | p50 | p99 | max |\n"
              << "|---|---|---|---|---|\n";
    Linha("full draw of the start page (`GET /<session>/`)", desenho);
    Linha("opened through the menu and drawn (event + `GET`)", abertura);
    return 0;
}

}  // namespace
}  // namespace vs::bench

int main(int argc, char** argv)
{
    vs::bench::TOpcoes opcoes;
    if (!vs::bench::LeOpcoes(argc, argv, opcoes)) {
        std::cerr << "usage: bench_inicio --http HOST:PORT [--sessoes 32] [--segundos 10] [--usuario U --senha S]\n";
        return 2;
    }
    try {
        return vs::bench::Executa(opcoes);
    } catch (const std::exception& e) {
        std::cerr << "bench_inicio: " << e.what() << "\n";
        return 1;
    }
}
