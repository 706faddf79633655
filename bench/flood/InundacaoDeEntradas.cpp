#include "bench/flood/InundacaoDeEntradas.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "bench/common/Medicao.h"
#include "bench/common/SessaoHttp.h"
#include "core/Criptografia.h"
#include "core/SenhaUsuario.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"

namespace vs::bench {
namespace {

using Relogio = std::chrono::steady_clock;

// Stores every user's scrambled password as the argon2id hash of the same text; how many.
int GuardaSenhasComoHash(const TBanco& banco)
{
    TZConnection conexao;
    Conecta(conexao, banco);
    TZQuery query(&conexao);
    query.SetSQL({"SELECT USR_CODIGO, USR_SENHA FROM USUARIOS WHERE USR_SENHA NOT LIKE '$argon2id$%'"});
    query.Open();
    std::vector<std::pair<std::int64_t, std::string>> senhas;
    for (query.First(); !query.Eof(); query.Next())
        senhas.emplace_back(query.FieldByName("USR_CODIGO").AsInteger(), query.FieldByName("USR_SENHA").AsString());
    TZQuery grava(&conexao);
    grava.SetSQL({"UPDATE USUARIOS SET USR_SENHA = :SENHA WHERE USR_CODIGO = :CODIGO"});
    for (const auto& [codigo, senha] : senhas) {
        grava.ParamByName("SENHA").AsString(GeraHashSenha(Descriptografa(senha)));
        grava.ParamByName("CODIGO").AsInteger(codigo);
        grava.ExecSQL();
    }
    return static_cast<int>(senhas.size());
}

// An address of 127.`rede`.0.0/16 for number `n` (from 0).
std::string Endereco(int rede, int n)
{
    return "127." + std::to_string(rede) + "." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1);
}

// The guessers, each on a session of its own, until Para().
class TAdivinhos {
public:
    TAdivinhos(const TOpcoesEntradas& o, bool rotativos)
    {
        for (int a = 0; a < o.adivinhos; ++a)
            threads_.emplace_back([this, &o, rotativos, a] {
                try {
                    TSessaoHttp sessao(o.host, o.porta, Endereco(rotativos ? 3 : 2, rotativos ? origens_++ : a));
                    for (long i = 0; !fim_; ++i) {
                        if (rotativos) sessao.MudaOrigem(Endereco(3, origens_++));
                        const std::string resposta =
                            sessao.Acessa("adivinho" + std::to_string(a) + "-" + std::to_string(i), "errada");
                        ++(resposta.find("ocupado com outras") != std::string::npos ? ocupadas_ : recusadas_);
                    }
                } catch (const std::exception& e) {
                    std::cerr << "guesser " << a << ": " << e.what() << "\n";
                    falhou_ = true;
                }
            });
    }
    void Para()
    {
        fim_ = true;
        for (auto& t : threads_) t.join();
        if (falhou_) throw std::runtime_error("a guesser failed");
    }
    int Respostas() const { return ocupadas_ + recusadas_; }
    int Ocupadas() const { return ocupadas_; }
    int Origens() const { return origens_; }

private:
    std::atomic<bool> fim_{false};
    std::atomic<bool> falhou_{false};
    std::atomic<int> ocupadas_{0};
    std::atomic<int> recusadas_{0};
    std::atomic<int> origens_{0};
    std::vector<std::thread> threads_;
};

struct TRodada {
    int respostas = 0;
    int ocupadas = 0;
    int origens = 0;
    double segundos = 0;
    std::vector<double> entradas;  // ms
    int falhas = 0;
};

// One flood: the real user signs in every 200 ms while the guessers guess.
TRodada Rodada(const TOpcoesEntradas& o, bool rotativos)
{
    TAdivinhos adivinhos(o, rotativos);
    const auto limite = Relogio::now() + std::chrono::seconds(30);
    while (adivinhos.Respostas() < o.adivinhos && Relogio::now() < limite)  // under way
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    TRodada rodada;
    const int antes = adivinhos.Respostas();
    const int ocupadasAntes = adivinhos.Ocupadas();
    const auto inicio = Relogio::now();
    const auto fim = inicio + std::chrono::seconds(o.segundos);
    while (Relogio::now() < fim) {
        const auto entrada = Relogio::now();
        try {
            TSessaoHttp sessao(o.host, o.porta);
            sessao.Entra(o.usuario, o.senha);
            rodada.entradas.push_back(std::chrono::duration<double, std::milli>(Relogio::now() - entrada).count());
        } catch (const std::exception& e) {
            if (rodada.falhas++ == 0) std::cerr << "real user: " << e.what() << "\n";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    rodada.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
    rodada.respostas = adivinhos.Respostas() - antes;
    rodada.ocupadas = adivinhos.Ocupadas() - ocupadasAntes;
    adivinhos.Para();
    rodada.origens = adivinhos.Origens();
    return rodada;
}

std::string Linha(const std::string& nome, const TRodada& r)
{
    const TMedida m = Resume(r.entradas, r.segundos);
    return "| " + nome + " | " + std::to_string(r.respostas) + " (" + Numero(r.respostas / r.segundos, 0) + "/s) | " +
           std::to_string(r.ocupadas) + " | " + std::to_string(r.entradas.size()) + " | " + std::to_string(r.falhas) +
           " | " + Numero(m.p50, 1) + " ms | " + Numero(m.p99, 1) + " ms | " + Numero(m.maximo, 1) + " ms |\n";
}

}  // namespace

int ExecutaInundacaoDeEntradas(const TOpcoesEntradas& o)
{
    const int hashes = GuardaSenhasComoHash(o.banco);
    const TRodada fixos = Rodada(o, false);
    const TRodada rotativos = Rodada(o, true);
    std::cout << "Passwords stored as argon2id hashes: " << hashes << " users.\n\n"
              << "| guessers (" << o.adivinhos << ", without pause) | guesses answered | told busy | real user's "
              << "sign-ins | failed | p50 | p99 | max |\n|---|---|---|---|---|---|---|---|\n"
              << Linha("each from an address of its own", fixos)
              << Linha("a new address every guess (" + std::to_string(rotativos.origens) + " addresses)", rotativos);
    return fixos.falhas + rotativos.falhas == 0 ? 0 : 1;
}

}  // namespace vs::bench
