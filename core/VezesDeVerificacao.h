#pragma once
// The turns for password hash checks. A check takes about 64 MB and a good share of a
// core, so only a few run at once (`Simultaneas`); the others wait in one line shared by
// the client addresses (an IPv6 client counts by its /64 network, as for the other limits
// per client), so that many addresses guessing at once can neither take every worker
// thread and the memory nor keep a user from another address out:
//
// - A freed turn goes to the address, among those waiting, that has the fewest checks
//   running; among equals, to the one that came to the line first. An address that gets
//   a turn and still has checks waiting goes to the end of the line, so the addresses
//   take their turns in the order they came, one check each per round of the line, and
//   an address never holds more than its share of the turns while others wait. An
//   address's own checks go in the order they came.
// - An address may have `EsperasPorEndereco` checks waiting (an office behind one
//   address signing in at once); one more is refused at once.
// - The line holds `LugaresNaFila` checks in all (each holds a worker thread while it
//   waits). When it is full, the first check of an address with none waiting takes the
//   place of the last check of the address with the most waiting, when that one has more
//   than one; otherwise it is refused at once.
// - A check waits for its turn as long as the line moves: it is refused once no turn has
//   been handed on for `Espera` (and it has waited that long). A full line thus goes
//   round however slow the checks are, while checks that stall (a machine out of memory)
//   do not hold the waiting worker threads.
// - Once the server stops (`Encerra`), the checks waiting are refused at once and so is
//   every check asked for after: the stop waits for the running ones only.
//
// A refusal throws ESenhaOcupada. An address holds an entry only while it has a check
// running or waiting, so a flood of ever new addresses keeps no more than the line and
// the turns.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/rtl/Errors.h"

namespace vs {

// Its message is written for the user, who is shown it as it is.
class ESenhaOcupada : public EUserFacingError {
public:
    ESenhaOcupada();
};

struct TRegrasVerificacao {
    unsigned Simultaneas = 1;
    unsigned EsperasPorEndereco = 4;
    std::size_t LugaresNaFila = 32;
    std::chrono::milliseconds Espera{3000};
};

class TVezesDeVerificacao {
public:
    explicit TVezesDeVerificacao(const TRegrasVerificacao& regras);

    void Configura(const TRegrasVerificacao& regras);
    // Waits for a turn for a check of the client at `endereco`; throws ESenhaOcupada
    // when refused.
    void Entra(const std::string& endereco);
    void Sai(const std::string& endereco);
    // Refuses the checks waiting and every one asked for from now on.
    void Encerra();
    std::size_t Esperando() const;

private:
    enum class TEstado { Esperando, Chamado, Recusado };
    struct TPedido {
        std::condition_variable Sinal;
        TEstado Estado = TEstado::Esperando;
    };
    struct TCliente {
        unsigned Rodando = 0;
        std::deque<TPedido*> Fila;  // its checks waiting, in the order they came
    };

    // Under Mutex_ (as the rest below): whether a check finds a place in the line; with
    // `primeiroDoCliente`, by taking one from the address with the most waiting.
    bool Lugar(bool primeiroDoCliente);
    // Takes a check that stopped waiting out of the line.
    void Retira(const std::string& cliente, TPedido* pedido);
    // Drops the client's entry once it has nothing running or waiting.
    void Esquece(const std::string& cliente);
    // Hands the free turns on.
    void ChamaProximos();

    mutable std::mutex Mutex_;
    TRegrasVerificacao Regras_;
    std::chrono::steady_clock::time_point UltimaChamada_{};  // the last turn handed on
    unsigned EmUso_ = 0;
    bool Encerrado_ = false;
    std::size_t NaFila_ = 0;
    std::unordered_map<std::string, TCliente> Clientes_;  // running or waiting
    std::deque<std::string> Ordem_;                       // the clients waiting, in line
};

// Half the processor's cores, 1 to 4.
unsigned VerificacoesAutomaticas();

// The process's turns, set from the settings at start-up; until then
// VerificacoesAutomaticas() at once and the other rules' defaults.
TVezesDeVerificacao& VezesDeVerificacao();
void LimitaVerificacoes(const TRegrasVerificacao& regras);

}  // namespace vs
