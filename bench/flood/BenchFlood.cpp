// A flood of anonymous sessions against a signed-in user. While N keep-alive connections
// ask `GET /` as fast as the server answers (each answer a new session), one user works
// the NCM list's table requests (the first four pages of the demo data's 41 NCMs), and
// every 50 of them a fresh session signs in and opens the list again. The user works
// before, during and after the flood. Then sessions whose sign-in page is drawn (`GET /`
// and `GET /<session>/`) are made in the same way.
//
// A sampler reads, every 100 ms, the server's resident memory (/proc/PID/status) and the
// database connections of the application's account (the processlist as seen by that
// account, less the sampler's own). Prints a Markdown table.
//
// With --enderecos N it runs the full-store flood instead: N client addresses
// (127.1.0.1 and on, one keep-alive connection each) ask `GET /` as fast as the server
// answers, within the server's own limits per address, until the store's `--limite`
// sessions are made and for `--segundos` seconds more; meanwhile a new visitor from
// 127.0.0.1 opens the sign-in page and signs in, again and again, and each of his
// sign-ins is timed.
//
// With --adivinhos N it runs the sign-in flood instead (InundacaoDeEntradas.h) on the
// database --base, --segundos for each of its two floods.
//
//   bench_flood --http HOST:PORT --pid PID --db HOST:PORT:USER:PASSWORD
//               [--sessoes 100000] [--desenhadas 10000] [--conexoes 8] [--segundos 5]
//               [--usuario admin --senha admin123] [--enderecos N --limite 10000]
//               [--adivinhos N --base NAME]

#include <mysql.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SessaoHttp.h"
#include "bench/common/Medicao.h"
#include "bench/flood/InundacaoDeEntradas.h"

namespace vs::bench {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using Relogio = std::chrono::steady_clock;

struct TOpcoes {
    std::string host;
    unsigned short porta = 0;
    int pid = 0;
    std::string dbHost;
    unsigned dbPorta = 0;
    std::string dbUsuario;
    std::string dbSenha;
    int sessoes = 100000;
    int desenhadas = 10000;
    int conexoes = 8;
    int segundos = 5;
    std::string usuario = "admin";
    std::string senha = "admin123";
    int enderecos = 0;  // > 0: the full-store flood from that many addresses
    int limite = 10000;  // the server's max_sessoes
    int adivinhos = 0;   // > 0: the sign-in flood with that many guessers
    std::string base;    // the application's database, for the sign-in flood
};

// The highest resident memory and database connection count seen, every 100 ms.
class TAmostrador {
public:
    explicit TAmostrador(const TOpcoes& o) : pid_(o.pid), mysql_(mysql_init(nullptr))
    {
        const unsigned protocolo = MYSQL_PROTOCOL_TCP;
        mysql_options(mysql_, MYSQL_OPT_PROTOCOL, &protocolo);
        if (mysql_real_connect(mysql_, o.dbHost.c_str(), o.dbUsuario.c_str(), o.dbSenha.c_str(), nullptr, o.dbPorta,
                               nullptr, 0) == nullptr)
            throw std::runtime_error(std::string("sampler: ") + mysql_error(mysql_));
        thread_ = std::thread([this] {
            while (!fim_) {
                Amostra();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~TAmostrador()
    {
        fim_ = true;
        thread_.join();
        mysql_close(mysql_);
    }

    // The connections of the account now, less this sampler's own.
    int Conexoes()
    {
        std::lock_guard trava(mutex_);
        // CURRENT_USER() is "user@host"; the processlist names the user alone.
        const char* sql =
            "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = SUBSTRING_INDEX(CURRENT_USER(), '@', 1)";
        if (mysql_query(mysql_, sql) != 0)
            throw std::runtime_error(std::string("sampler: ") + mysql_error(mysql_));
        MYSQL_RES* resultado = mysql_store_result(mysql_);
        const int n = std::stoi(mysql_fetch_row(resultado)[0]) - 1;
        mysql_free_result(resultado);
        return n;
    }
    int MaisConexoes() const { return maisConexoes_; }
    long MaisMemoriaKb() const { return maisMemoria_; }

private:
    void Amostra()
    {
        const int conexoes = Conexoes();
        const long memoria = MemoriaResidenteKb(pid_);
        if (conexoes > maisConexoes_) maisConexoes_ = conexoes;
        if (memoria > maisMemoria_) maisMemoria_ = memoria;
    }

    int pid_;
    MYSQL* mysql_;
    std::mutex mutex_;
    std::atomic<int> maisConexoes_{0};
    std::atomic<long> maisMemoria_{0};
    std::atomic<bool> fim_{false};
    std::thread thread_;
};

// One keep-alive connection that asks for pages and reads the answers.
class TConexao {
public:
    // `origem`: the local address to connect from (any of 127.0.0.0/8); empty: any.
    TConexao(const std::string& host, unsigned short porta, const std::string& origem = "") : host_(host)
    {
        asio::ip::tcp::resolver resolver(io_);
        const asio::ip::tcp::endpoint destino = *resolver.resolve(host, std::to_string(porta)).begin();
        auto& socket = stream_.socket();
        socket.open(destino.protocol());
        if (!origem.empty()) socket.bind(asio::ip::tcp::endpoint(asio::ip::make_address(origem), 0));
        socket.connect(destino);
        socket.set_option(asio::ip::tcp::no_delay(true));
    }
    // `cookie`: the Cookie header to send, if any.
    bhttp::response<bhttp::string_body> Get(const std::string& alvo, const std::string& cookie = "")
    {
        bhttp::request<bhttp::empty_body> pedido{bhttp::verb::get, alvo, 11};
        pedido.set(bhttp::field::host, host_);
        if (!cookie.empty()) pedido.set(bhttp::field::cookie, cookie);
        pedido.keep_alive(true);
        bhttp::write(stream_, pedido);
        bhttp::response<bhttp::string_body> resposta;
        bhttp::read(stream_, buffer_, resposta);
        return resposta;
    }

private:
    asio::io_context io_;
    beast::tcp_stream stream_{io_};
    beast::flat_buffer buffer_;
    std::string host_;
};

// Makes `total` sessions on `conexoes` connections, as fast as the server answers;
// `desenha`: each sign-in page is drawn too. The seconds it took.
double Inunda(const TOpcoes& o, int total, bool desenha)
{
    std::atomic<int> feitas{0};
    std::atomic<int> recusas{0};
    std::vector<std::thread> threads;
    const auto inicio = Relogio::now();
    for (int c = 0; c < o.conexoes; ++c) {
        threads.emplace_back([&] {
            TConexao conexao(o.host, o.porta);
            while (feitas++ < total) {
                const auto nova = conexao.Get("/");
                if (nova.result_int() != 302) {
                    ++recusas;
                    continue;
                }
                if (!desenha) continue;
                // The session's page is drawn only for the browser that holds its cookie.
                const std::string cookie(nova[bhttp::field::set_cookie].substr(0, nova[bhttp::field::set_cookie].find(';')));
                const auto pagina = conexao.Get(std::string(nova[bhttp::field::location]), cookie);
                if (pagina.result_int() != 200 || pagina.body().find("BTNACESSAR") == std::string::npos) ++recusas;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    if (recusas > 0)
        throw std::runtime_error(std::to_string(recusas.load()) + " sessions were refused");
    return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

struct TRegistro {
    Relogio::time_point inicio;
    double ms;
};

// The signed-in user's work until `fim`: sign in, open the NCM list, 50 table requests,
// again and again. Each sign-in (with the list's opening) and each request is timed.
class TUsuario {
public:
    explicit TUsuario(const TOpcoes& o)
    {
        thread_ = std::thread([this, o] {
            try {
                Trabalha(o);
            } catch (const std::exception& e) {
                std::cerr << "user: " << e.what() << "\n";
                falhou_ = true;
            }
        });
    }
    void Para()
    {
        fim_ = true;
        thread_.join();
        if (falhou_)
            throw std::runtime_error("the signed-in user's work failed");
    }
    std::vector<double> Entradas(Relogio::time_point de, Relogio::time_point ate) const { return Entre(entradas_, de, ate); }
    std::vector<double> Pedidos(Relogio::time_point de, Relogio::time_point ate) const { return Entre(pedidos_, de, ate); }

private:
    static std::vector<double> Entre(const std::vector<TRegistro>& registros, Relogio::time_point de,
                                     Relogio::time_point ate)
    {
        std::vector<double> ms;
        for (const auto& r : registros)
            if (r.inicio >= de && r.inicio < ate)
                ms.push_back(r.ms);
        return ms;
    }

    static double Desde(Relogio::time_point inicio)
    {
        return std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
    }

    void Trabalha(const TOpcoes& o)
    {
        for (std::uint64_t n = 0; !fim_;) {
            const auto entrada = Relogio::now();
            TSessaoHttp sessao(o.host, o.porta);
            sessao.Entra(o.usuario, o.senha);
            sessao.AbrePagina("Base_NCM");
            entradas_.push_back({entrada, Desde(entrada)});
            for (int i = 0; i < 50 && !fim_; ++i, ++n) {
                const auto pedido = Relogio::now();
                const std::string resposta = sessao.Callback(
                    "Tabela", {{"draw", std::to_string(n + 1)}, {"columns[0][data]", "0"},
                               {"start", std::to_string(n % 4 * 10)}, {"length", "10"}, {"search[value]", ""},
                               {"search[regex]", "false"}, {"order[0][column]", "1"}, {"order[0][dir]", "asc"}});
                if (resposta.find("\"recordsTotal\"") == std::string::npos ||
                    resposta.find("\"data\": [[") == std::string::npos)
                    throw std::runtime_error("the NCM list came without rows: " + resposta.substr(0, 200));
                pedidos_.push_back({pedido, Desde(pedido)});
            }
        }
    }

    std::atomic<bool> fim_{false};
    std::atomic<bool> falhou_{false};
    std::vector<TRegistro> entradas_;
    std::vector<TRegistro> pedidos_;
    std::thread thread_;
};

std::string Ms(const std::vector<double>& latencias)
{
    if (latencias.empty())
        return "none | – | –";
    const TMedida m = Resume(latencias, 1);
    return std::to_string(latencias.size()) + " | " + Numero(m.p50, 1) + " ms | " + Numero(m.p99, 1) + " ms";
}

// N addresses ask for new sessions, each on its own keep-alive connection, until Para().
class TInundacaoPorEnderecos {
public:
    TInundacaoPorEnderecos(const TOpcoes& o, int threads)
    {
        for (int t = 0; t < threads; ++t)
            threads_.emplace_back([this, &o, t, threads] {
                try {
                    std::vector<std::unique_ptr<TConexao>> conexoes;
                    for (int e = t; e < o.enderecos; e += threads)
                        conexoes.push_back(std::make_unique<TConexao>(
                            o.host, o.porta, "127.1." + std::to_string((e + 1) / 256) + "." + std::to_string((e + 1) % 256)));
                    while (!fim_)
                        for (auto& conexao : conexoes)
                            ++(conexao->Get("/").result_int() == 302 ? feitas_ : recusadas_);
                } catch (const std::exception& e) {
                    std::cerr << "flood: " << e.what() << "\n";
                    falhou_ = true;
                }
            });
    }
    void Para()
    {
        fim_ = true;
        for (auto& t : threads_) t.join();
        if (falhou_) throw std::runtime_error("the flood from many addresses failed");
    }
    int Feitas() const { return feitas_; }
    int Recusadas() const { return recusadas_; }

private:
    std::atomic<bool> fim_{false};
    std::atomic<bool> falhou_{false};
    std::atomic<int> feitas_{0};
    std::atomic<int> recusadas_{0};
    std::vector<std::thread> threads_;
};

// The full-store flood: the visitor's sign-ins while the store is full.
int ExecutaCheio(const TOpcoes& o)
{
    const auto inicio = Relogio::now();
    TInundacaoPorEnderecos inundacao(o, std::min(o.enderecos, 8));
    while (inundacao.Feitas() < o.limite) {
        if (Relogio::now() - inicio > std::chrono::seconds(120))
            throw std::runtime_error("the store did not fill in 120 s (" + std::to_string(inundacao.Feitas()) + " sessions)");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double segundosEnchendo = std::chrono::duration<double>(Relogio::now() - inicio).count();
    const int feitasAoEncher = inundacao.Feitas();

    std::vector<double> entradas;
    int falhas = 0;
    const auto fim = Relogio::now() + std::chrono::seconds(o.segundos);
    while (Relogio::now() < fim) {
        const auto entrada = Relogio::now();
        try {
            TSessaoHttp sessao(o.host, o.porta);
            sessao.Entra(o.usuario, o.senha);
            entradas.push_back(std::chrono::duration<double, std::milli>(Relogio::now() - entrada).count());
        } catch (const std::exception& e) {
            if (falhas++ == 0) std::cerr << "visitor: " << e.what() << "\n";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const double segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
    inundacao.Para();

    std::cout << "| measurement | figure |\n|---|---|\n"
              << "| client addresses flooding (`GET /`, one connection each) | " << o.enderecos << " |\n"
              << "| store filled (" << o.limite << " sessions) in | " << Numero(segundosEnchendo, 1) << " s |\n"
              << "| sessions made while it was full (each ending the idlest anonymous one) | "
              << inundacao.Feitas() - feitasAoEncher << " in " << Numero(segundos - segundosEnchendo, 1) << " s |\n"
              << "| new sessions refused (`503`, the per-address rate) | " << inundacao.Recusadas() << " |\n\n"
              << "| the new visitor, store full | sign-ins | p50 | p99 |\n|---|---|---|---|\n"
              << "| sign-in page opened and signed in | " << Ms(entradas) << " |\n"
              << "| sign-ins that failed | " << falhas << " | | |\n";
    return falhas == 0 ? 0 : 1;
}

int Executa(const TOpcoes& o)
{
    if (o.enderecos > 0) return ExecutaCheio(o);
    if (o.adivinhos > 0)
        return ExecutaInundacaoDeEntradas(
            {o.host, o.porta, {o.dbHost, o.dbPorta, o.dbUsuario, o.dbSenha, o.base}, o.usuario, o.senha, o.adivinhos,
             o.segundos});
    TAmostrador amostrador(o);
    TUsuario usuario(o);
    const auto inicio = Relogio::now();
    std::this_thread::sleep_for(std::chrono::seconds(o.segundos));

    const long antes = MemoriaResidenteKb(o.pid);
    const int conexoesAntes = amostrador.Conexoes();
    const auto inicioInundacao = Relogio::now();
    const double segundosInundacao = Inunda(o, o.sessoes, false);
    const auto fimInundacao = Relogio::now();
    const long depois = MemoriaResidenteKb(o.pid);
    const int conexoesDepois = amostrador.Conexoes();

    std::this_thread::sleep_for(std::chrono::seconds(o.segundos));
    usuario.Para();
    const auto fim = Relogio::now();

    const long antesDesenhadas = MemoriaResidenteKb(o.pid);
    const double segundosDesenhadas = Inunda(o, o.desenhadas, true);
    const long depoisDesenhadas = MemoriaResidenteKb(o.pid);
    const int conexoesDesenhadas = amostrador.Conexoes();

    const double porSessao = static_cast<double>(depois - antes) * 1024.0 / o.sessoes;
    const double porDesenhada = static_cast<double>(depoisDesenhadas - antesDesenhadas) / o.desenhadas;
    std::cout << "| measurement | figure |\n|---|---|\n"
              << "| anonymous sessions made (`GET /`, " << o.conexoes << " connections) | " << o.sessoes << " in "
              << Numero(segundosInundacao, 1) << " s, " << Numero(o.sessoes / segundosInundacao, 0) << " a second |\n"
              << "| resident memory before / after them | " << antes / 1024 << " MB / " << depois / 1024 << " MB |\n"
              << "| memory per anonymous session | " << Numero(porSessao, 0) << " bytes |\n"
              << "| sessions with the sign-in page drawn (`GET /` + `GET /<session>/`) | " << o.desenhadas << " in "
              << Numero(segundosDesenhadas, 1) << " s, " << Numero(porDesenhada, 1) << " KB each |\n"
              << "| database connections before / after the flood / after the drawn ones | " << conexoesAntes << " / "
              << conexoesDepois << " / " << conexoesDesenhadas << " |\n"
              << "| database connections, most at any time | " << amostrador.MaisConexoes() << " |\n"
              << "| resident memory, most at any time | " << amostrador.MaisMemoriaKb() / 1024 << " MB |\n\n"
              << "| the signed-in user | requests | p50 | p99 |\n|---|---|---|---|\n"
              << "| NCM list requests before the flood | " << Ms(usuario.Pedidos(inicio, inicioInundacao)) << " |\n"
              << "| NCM list requests during the flood | " << Ms(usuario.Pedidos(inicioInundacao, fimInundacao)) << " |\n"
              << "| NCM list requests after the flood | " << Ms(usuario.Pedidos(fimInundacao, fim)) << " |\n"
              << "| sign-in and list opened, during the flood | " << Ms(usuario.Entradas(inicioInundacao, fimInundacao))
              << " |\n"
              << "| sign-in and list opened, after the flood | " << Ms(usuario.Entradas(fimInundacao, fim)) << " |\n";
    return 0;
}

bool LeOpcoes(int argc, char** argv, TOpcoes& o)
{
    const auto separa = [](const std::string& texto, char c) {
        std::vector<std::string> partes;
        std::size_t de = 0;
        for (std::size_t ate; (ate = texto.find(c, de)) != std::string::npos && partes.size() < 3; de = ate + 1)
            partes.push_back(texto.substr(de, ate - de));
        partes.push_back(texto.substr(de));
        return partes;
    };
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const std::string valor = argv[i + 1];
        if (a == "--http") {
            const auto partes = separa(valor, ':');
            if (partes.size() != 2) return false;
            o.host = partes[0];
            o.porta = static_cast<unsigned short>(std::stoi(partes[1]));
        } else if (a == "--db") {
            const auto partes = separa(valor, ':');  // the password keeps any ':' of its own
            if (partes.size() != 4) return false;
            o.dbHost = partes[0];
            o.dbPorta = static_cast<unsigned>(std::stoi(partes[1]));
            o.dbUsuario = partes[2];
            o.dbSenha = partes[3];
        } else if (a == "--pid") o.pid = std::stoi(valor);
        else if (a == "--sessoes") o.sessoes = std::stoi(valor);
        else if (a == "--desenhadas") o.desenhadas = std::stoi(valor);
        else if (a == "--conexoes") o.conexoes = std::stoi(valor);
        else if (a == "--segundos") o.segundos = std::stoi(valor);
        else if (a == "--usuario") o.usuario = valor;
        else if (a == "--senha") o.senha = valor;
        else if (a == "--enderecos") o.enderecos = std::stoi(valor);
        else if (a == "--limite") o.limite = std::stoi(valor);
        else if (a == "--adivinhos") o.adivinhos = std::stoi(valor);
        else if (a == "--base") o.base = valor;
        else return false;
    }
    return argc % 2 == 1 && !o.host.empty() && o.pid > 0 && !o.dbHost.empty() && o.sessoes > 0 && o.desenhadas > 0 &&
           o.enderecos >= 0 && o.enderecos < 65535 && o.limite > 0 && o.adivinhos >= 0 && o.adivinhos < 250 &&
           (o.adivinhos == 0 || !o.base.empty());
}

}  // namespace
}  // namespace vs::bench

int main(int argc, char** argv)
{
    vs::bench::TOpcoes opcoes;
    if (!vs::bench::LeOpcoes(argc, argv, opcoes)) {
        std::cerr << "usage: bench_flood --http HOST:PORT --pid PID --db HOST:PORT:USER:PASSWORD [--sessoes 100000]\n"
                     "                   [--desenhadas 10000] [--conexoes 8] [--segundos 5] [--usuario U --senha S]\n"
                     "                   [--enderecos N --limite 10000] [--adivinhos N --base NAME]\n";
        return 2;
    }
    try {
        return vs::bench::Executa(opcoes);
    } catch (const std::exception& e) {
        std::cerr << "bench_flood: " << e.what() << "\n";
        return 1;
    }
}
