// The NCM editor benchmark: the editor opened by N browser sessions at once (from the NCM
// list, "CRUD|E|<code>" and the draw that follows) for the NCM with the most rules and
// for a typical one (the median by rules), beside the floor of an open: the statements
// it needs issued once each over Connector/C and the three listings' HTML built from
// them (AberturaDireta.h). Before timing, the floor's listings are checked against the
// page, byte for byte. Prints a Markdown table.
//
//   bench_editor --http HOST:PORT [--pid PID] [--sessoes 16] [--segundos 10]
//                [--usuario admin --senha admin123]
//   bench_editor --http HOST:PORT --pid PID --rajada 300 [--ocioso 150] [--sessoes 16]
//
// The second form measures the server's resident memory instead: through a burst of
// opens of the NCM with the most rules and the quiet after it (MedeMemoria).
//
// The database comes from VS_BENCH_DB_* (bench/lists/base.sh env); HOST:PORT is a
// running server on it, PID that server's process, whose CPU time per open is then
// reported. Each session goes back to the list after each open (cancel and the list's
// draw), outside the open's latency but inside the measured time and CPU. With one
// session, the mean time of each of the cycle's four requests follows the table.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AberturaDireta.h"
#include "bench/common/Banco.h"
#include "bench/common/Medicao.h"
#include "bench/common/SessaoHttp.h"
#include "pages/Base_NCM_Ed/ListagensNCM.h"
#include "pages/comum/NotificacoesCabecalho.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"

namespace vs::bench {
namespace {

struct TOpcoes {
    std::string httpHost;
    unsigned short httpPorta = 0;
    int pid = 0;
    int sessoes = 16;
    int segundos = 10;
    std::string usuario = "admin";
    std::string senha = "admin123";
    int rajada = 0;   // > 0: the resident memory through a burst of that many seconds
    int ocioso = 150;  // and the quiet seconds after it
};

struct TNCM {
    std::string nome;  // row of the report
    std::string codigo;
    long regras = 0;
};

// The texts the page runs: the listings' and the drop-down's taken from their routines,
// the header's as the page writes it.
TTextosAbertura TextosDaPagina(TZQuery& query, const std::string& codigo)
{
    TTextosAbertura textos;
    textos.cabecalho = "SELECT\nCOALESCE(NCM_CODIGO,'') AS NCM_CODIGO,\nCOALESCE(NCM_DESCRICAO,'') AS NCM_DESCRICAO,\n"
                       "COALESCE(NCM_STATUS,1) AS NCM_STATUS\nFROM NCM\nWHERE NCM_CODIGO = :NCM_CODIGO";
    MontaListagemICMS(query, codigo, "");
    textos.icms = query.SQL.Text();
    MontaListagemPIS(query, codigo);
    textos.pis = query.SQL.Text();
    MontaListagemGTIN(query, codigo);
    textos.gtin = query.SQL.Text();
    MontaNotificacoesCabecalho(query);
    textos.notificacoes = query.SQL.Text();
    query.Close();
    return textos;
}

// The NCM with the most ICMS/IPI rules and the median one.
std::vector<TNCM> NCMsMedidos(TZQuery& query)
{
    query.SetSQL({"SELECT NCM_CODIGO, COUNT(*) AS N FROM NCM_TRIBUTACAO_ICMSIPI GROUP BY NCM_CODIGO ORDER BY N, NCM_CODIGO"});
    query.Open();
    std::vector<TNCM> todos;
    for (; !query.Eof(); query.Next())
        todos.push_back({"", query.FieldByName("NCM_CODIGO").AsString(), static_cast<long>(query.FieldByName("N").AsInteger())});
    query.Close();
    if (todos.empty())
        throw std::runtime_error("the base has no rules (bench/lists/base.sh rebuild)");
    TNCM maior = todos.back();
    TNCM tipico = todos[todos.size() / 2];
    maior.nome = "most rules";
    tipico.nome = "typical (median)";
    return {maior, tipico};
}

// Opens the editor from the NCM list; the page drawn.
std::string AbreEditor(TSessaoHttp& sessao, const std::string& codigo)
{
    sessao.Acao("CRUD|E|" + codigo);
    std::string pagina = sessao.Desenha();
    if (pagina.find("data-vs-pagina=\"Base_NCM_Ed\"") == std::string::npos)
        throw std::runtime_error("the editor of " + codigo + " did not open");
    return pagina;
}

void VoltaALista(TSessaoHttp& sessao)
{
    sessao.Clica("BTNCANCELAR");
    sessao.Desenha();
}

std::unique_ptr<TSessaoHttp> SessaoNaLista(const TOpcoes& opcoes)
{
    auto sessao = std::make_unique<TSessaoHttp>(opcoes.httpHost, opcoes.httpPorta);
    sessao->Entra(opcoes.usuario, opcoes.senha);
    sessao->AbrePagina("Base_NCM");
    return sessao;
}

// With one session, the mean time of each request of the cycle: the open's two (the
// list's edit action, the editor's draw) and the return's two (Cancelar, the list's draw).
std::string TemposDosPedidos(const TOpcoes& opcoes, const std::string& codigo)
{
    using Relogio = std::chrono::steady_clock;
    auto sessao = SessaoNaLista(opcoes);
    const std::function<void()> pedidos[] = {
        [&] { sessao->Acao("CRUD|E|" + codigo); },
        [&] { sessao->Desenha(); },
        [&] { sessao->Clica("BTNCANCELAR"); },
        [&] { sessao->Desenha(); },
    };
    double ms[std::size(pedidos)] = {};
    const int ciclos = 200;
    for (int c = -20; c < ciclos; ++c)  // the first 20 warm up
        for (std::size_t i = 0; i < std::size(pedidos); ++i) {
            const auto antes = Relogio::now();
            pedidos[i]();
            if (c >= 0) ms[i] += std::chrono::duration<double, std::milli>(Relogio::now() - antes).count();
        }
    std::string texto;
    for (double total : ms) texto += " | " + Numero(total / ciclos, 2);
    return texto;
}

// The floor's listings must be the page's, byte for byte; the page's size in KB.
double ConfereListagens(const TOpcoes& opcoes, const TBanco& banco, const TTextosAbertura& textos, const TNCM& ncm)
{
    auto sessao = SessaoNaLista(opcoes);
    const std::string pagina = AbreEditor(*sessao, ncm.codigo);
    TAberturaDireta direta(banco, textos);
    const TListagens listagens = direta.Abre(ncm.codigo);
    for (const std::string* listagem : {&listagens.icms, &listagens.pis, &listagens.gtin})
        if (pagina.find(">" + *listagem + "</span>") == std::string::npos)
            throw std::runtime_error("the floor's listing differs from the page's for " + ncm.codigo + ":\n" +
                                     listagem->substr(0, 400));
    if (listagens.icms.find("<tr>") == std::string::npos)
        throw std::runtime_error("the ICMS/IPI listing of " + ncm.codigo + " has no rows");
    return static_cast<double>(pagina.size()) / 1024.0;
}

// CPU seconds (user + system) of process `pid`, or of this process when 0.
double CPU(int pid)
{
    return UsoDoProcesso(pid == 0 ? static_cast<int>(getpid()) : pid).cpuSegundos;
}

struct TForma {
    TRequisicao executa;
    TRequisicao depois;
    int pid = 0;  // whose CPU the opens cost
    std::shared_ptr<std::atomic<long>> aberturas = std::make_shared<std::atomic<long>>(0);
};

struct TResultado {
    TMedida medida;
    double cpuPorAbertura = 0;  // ms
};

TForma FormaDireta(const TBanco& banco, const TTextosAbertura& textos, const TNCM& ncm, const TOpcoes& opcoes)
{
    TForma forma;
    auto diretas = std::make_shared<std::vector<std::unique_ptr<TAberturaDireta>>>();
    for (int w = 0; w < opcoes.sessoes; ++w)
        diretas->push_back(std::make_unique<TAberturaDireta>(banco, textos));
    forma.executa = [diretas, codigo = ncm.codigo, n = forma.aberturas](int w, std::uint64_t) {
        (*diretas)[static_cast<std::size_t>(w)]->Abre(codigo);
        ++*n;
    };
    return forma;
}

TForma FormaHttp(const TNCM& ncm, const TOpcoes& opcoes)
{
    TForma forma;
    forma.pid = opcoes.pid;
    auto sessoes = std::make_shared<std::vector<std::unique_ptr<TSessaoHttp>>>();
    for (int w = 0; w < opcoes.sessoes; ++w)
        sessoes->push_back(SessaoNaLista(opcoes));
    forma.executa = [sessoes, codigo = ncm.codigo, n = forma.aberturas](int w, std::uint64_t) {
        AbreEditor(*(*sessoes)[static_cast<std::size_t>(w)], codigo);
        ++*n;
    };
    forma.depois = [sessoes](int w, std::uint64_t) { VoltaALista(*(*sessoes)[static_cast<std::size_t>(w)]); };
    return forma;
}

// The ways in rounds that take turns, so that a change of the machine's load weighs on
// all of them alike; the CPU of each way's process is read around its rounds.
std::vector<TResultado> MedeEmRodadas(std::vector<TForma>& formas, const TOpcoes& opcoes)
{
    const int rodadas = 3;
    const double porRodada = static_cast<double>(opcoes.segundos) / rodadas;
    std::vector<std::vector<double>> latencias(formas.size());
    std::vector<double> cpu(formas.size(), 0.0);
    for (int r = 0; r < rodadas; ++r)
        for (std::size_t f = 0; f < formas.size(); ++f) {
            const double antes = CPU(formas[f].pid);
            auto l = Latencias(opcoes.sessoes, std::chrono::milliseconds(500), porRodada, formas[f].executa,
                               formas[f].depois);
            cpu[f] += CPU(formas[f].pid) - antes;
            latencias[f].insert(latencias[f].end(), l.begin(), l.end());
        }
    std::vector<TResultado> resultados;
    for (std::size_t f = 0; f < formas.size(); ++f) {
        TResultado r;
        r.medida = Resume(std::move(latencias[f]), opcoes.segundos);
        r.cpuPorAbertura = 1000.0 * cpu[f] / static_cast<double>(std::max(1L, formas[f].aberturas->load()));
        resultados.push_back(r);
    }
    return resultados;
}

// The server's resident memory through a burst and the quiet after it: the sessions open
// the NCM with the most rules one open after another for `rajada` seconds, then send
// nothing for `ocioso` seconds; a row every 10 s.
void MedeMemoria(const TOpcoes& opcoes, const TNCM& ncm)
{
    using Relogio = std::chrono::steady_clock;
    const auto mb = [&] { return Numero(static_cast<double>(MemoriaResidenteKb(opcoes.pid)) / 1024.0, 0); };
    TForma forma = FormaHttp(ncm, opcoes);
    const std::string inicial = mb();
    std::cout << "| s | phase | resident MB |\n|---:|---|---:|\n| 0 | start | " << inicial << " |\n" << std::flush;
    const auto inicio = Relogio::now();
    std::thread amostrador([&] {
        for (int s = 10; s <= opcoes.rajada + opcoes.ocioso; s += 10) {
            std::this_thread::sleep_until(inicio + std::chrono::seconds(s));
            std::cout << "| " << s << " | " << (s <= opcoes.rajada ? "burst" : "quiet") << " | " << mb() << " |\n"
                      << std::flush;
        }
    });
    const auto latencias = Latencias(opcoes.sessoes, std::chrono::seconds(0), opcoes.rajada, forma.executa, forma.depois);
    const std::string aoFim = mb();
    amostrador.join();
    const TMedida medida = Resume(latencias, opcoes.rajada);
    std::cout << "\n" << ncm.codigo << ", " << opcoes.sessoes << " sessions: " << Numero(medida.porSegundo, 1)
              << " opens/s (p50 " << Numero(medida.p50, 1) << " ms); resident " << inicial << " MB at the start, "
              << aoFim << " MB at the burst's end, " << mb() << " MB after " << opcoes.ocioso << " s of quiet\n";
}

bool LeOpcoes(int argc, char** argv, TOpcoes& opcoes)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool temValor = i + 1 < argc;
        if (a == "--http" && temValor) {
            if (!SeparaEndereco(argv[++i], opcoes.httpHost, opcoes.httpPorta))
                return false;
        } else if (a == "--pid" && temValor) {
            opcoes.pid = std::stoi(argv[++i]);
        } else if (a == "--sessoes" && temValor) {
            opcoes.sessoes = std::stoi(argv[++i]);
        } else if (a == "--segundos" && temValor) {
            opcoes.segundos = std::stoi(argv[++i]);
        } else if (a == "--usuario" && temValor) {
            opcoes.usuario = argv[++i];
        } else if (a == "--senha" && temValor) {
            opcoes.senha = argv[++i];
        } else if (a == "--rajada" && temValor) {
            opcoes.rajada = std::stoi(argv[++i]);
        } else if (a == "--ocioso" && temValor) {
            opcoes.ocioso = std::stoi(argv[++i]);
        } else {
            return false;
        }
    }
    return opcoes.httpPorta != 0 && (opcoes.rajada == 0 || opcoes.pid != 0);
}

int Principal(int argc, char** argv)
{
    TOpcoes opcoes;
    if (!LeOpcoes(argc, argv, opcoes)) {
        std::cerr << "usage: bench_editor --http HOST:PORT [--pid PID] [--sessoes N] [--segundos S]"
                     " [--usuario ID --senha SENHA] [--rajada S [--ocioso S] (with --pid)]\n";
        return 2;
    }
    const TBanco banco = BancoDoAmbiente();
    TZConnection conexao;
    Conecta(conexao, banco);
    TZQuery query(&conexao);
    const std::vector<TNCM> ncms = NCMsMedidos(query);
    if (opcoes.rajada > 0) {
        MedeMemoria(opcoes, ncms.front());
        return 0;
    }

    std::cout << "| NCM (rules, page) | app opens/s | p50 ms | p99 ms | app CPU ms/open | floor opens/s | p50 ms | "
                 "p99 ms | floor client CPU ms/open | app / floor |\n"
                 "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    std::string tempos;
    for (const TNCM& ncm : ncms) {
        const TTextosAbertura textos = TextosDaPagina(query, ncm.codigo);
        const double kb = ConfereListagens(opcoes, banco, textos, ncm);
        std::cerr << ncm.nome << ": " << ncm.codigo << ", " << ncm.regras << " rules, the floor's listings match\n";
        std::vector<TForma> formas{FormaDireta(banco, textos, ncm, opcoes), FormaHttp(ncm, opcoes)};
        const std::vector<TResultado> r = MedeEmRodadas(formas, opcoes);
        const TResultado& piso = r[0];
        const TResultado& app = r[1];
        std::cout << "| " << ncm.nome << " " << ncm.codigo << " (" << ncm.regras << ", " << Numero(kb, 0) << " KB) | "
                  << Numero(app.medida.porSegundo, 1) << " | " << Numero(app.medida.p50, 1) << " | "
                  << Numero(app.medida.p99, 1) << " | " << (opcoes.pid ? Numero(app.cpuPorAbertura, 2) : "-") << " | "
                  << Numero(piso.medida.porSegundo, 1) << " | " << Numero(piso.medida.p50, 1) << " | "
                  << Numero(piso.medida.p99, 1) << " | " << Numero(piso.cpuPorAbertura, 2) << " | "
                  << Numero(app.medida.porSegundo / piso.medida.porSegundo, 2) << " |\n"
                  << std::flush;
        if (opcoes.sessoes == 1)
            tempos += "| " + ncm.nome + " " + ncm.codigo + TemposDosPedidos(opcoes, ncm.codigo) + " |\n";
    }
    if (!tempos.empty())
        std::cout << "\nEach request of the app's cycle, one session (mean ms of 200 cycles):\n\n"
                     "| NCM | edit action | editor's draw | Cancelar | list's draw |\n|---|---:|---:|---:|---:|\n"
                  << tempos;
    return 0;
}

}  // namespace
}  // namespace vs::bench

int main(int argc, char** argv)
{
    try {
        return vs::bench::Principal(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "bench_editor: " << e.what() << "\n";
        return 1;
    }
}
