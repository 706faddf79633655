/*
 * Hands out password-check turns fairly among client keys. At most Simultaneas turns run; further
 * requests wait as stack objects queued per client, and Ordem_ lists the clients with waiters in
 * arrival order. Entra blocks until ChamaProximos marks its request called, or throws
 * ESenhaOcupada on a full queue, a deadline or Encerra. Each successful Entra needs one Sai. All
 * state is kept under Mutex_.
 */
#include "core/VezesDeVerificacao.h"

#include "platform/web/http/ClientAddress.h"

#include <algorithm>
#include <thread>

namespace vs {
namespace {

TRegrasVerificacao Validas(TRegrasVerificacao regras)
{
    // Zero simultaneous turns would leave every request waiting, so the floor is 1.
    regras.Simultaneas = std::max(1u, regras.Simultaneas);
    return regras;
}

}  // namespace

ESenhaOcupada::ESenhaOcupada()
    : EUserFacingError("O servidor está ocupado com outras verificações de senha; tente novamente em instantes.")
{
}

TVezesDeVerificacao::TVezesDeVerificacao(const TRegrasVerificacao& regras) : Regras_(Validas(regras)) {}

void TVezesDeVerificacao::Configura(const TRegrasVerificacao& regras)
{
    std::lock_guard lock(Mutex_);
    Regras_ = Validas(regras);
    // A raised limit calls waiting requests at once.
    ChamaProximos();
}

void TVezesDeVerificacao::Entra(const std::string& endereco)
{
    const std::string cliente = http::ClientKey(endereco);
    std::unique_lock lock(Mutex_);
    if (Encerrado_) throw ESenhaOcupada();
    // Creates the client's entry if it is new; each refusal path then calls Esquece, which drops
    // it when idle.
    TCliente& dados = Clientes_[cliente];
    if (EmUso_ < Regras_.Simultaneas) {  // then nobody waits: a freed turn is handed on at once
        ++EmUso_;
        ++dados.Rodando;
        return;
    }
    // Refused when this client already has EsperasPorEndereco waiting, or when the whole queue is
    // full and Lugar cannot free a place.
    if (dados.Fila.size() >= Regras_.EsperasPorEndereco || !Lugar(dados.Fila.empty())) {
        Esquece(cliente);
        throw ESenhaOcupada();
    }
    TPedido pedido;
    if (dados.Fila.empty()) Ordem_.push_back(cliente);
    dados.Fila.push_back(&pedido);
    ++NaFila_;
    // Past this wait the client's entry is looked up again: once its checks have all
    // ended, another thread drops it.
    const auto chegada = std::chrono::steady_clock::now();
    // Recomputed on each wake. With Espera 10 s, a request that arrived at 0 s and saw a turn
    // called at 8 s waits until 18 s, so waits stretch while turns keep moving.
    const auto prazo = [&] { return std::max(chegada, UltimaChamada_) + Regras_.Espera; };
    while (pedido.Estado == TEstado::Esperando && std::chrono::steady_clock::now() < prazo())
        pedido.Sinal.wait_until(lock, prazo());
    if (pedido.Estado == TEstado::Chamado) return;
    // A refused request was already taken off its queue by Lugar or Encerra; only one still
    // waiting at its deadline removes itself.
    if (pedido.Estado == TEstado::Esperando) Retira(cliente, &pedido);
    Esquece(cliente);
    throw ESenhaOcupada();
}

void TVezesDeVerificacao::Sai(const std::string& endereco)
{
    const std::string cliente = http::ClientKey(endereco);
    std::lock_guard lock(Mutex_);
    --EmUso_;
    if (auto it = Clientes_.find(cliente); it != Clientes_.end()) {
        --it->second.Rodando;
        Esquece(cliente);
    }
    ChamaProximos();
}

void TVezesDeVerificacao::Encerra()
{
    std::lock_guard lock(Mutex_);
    Encerrado_ = true;
    for (const std::string& cliente : Ordem_) {
        for (TPedido* pedido : Clientes_.at(cliente).Fila) {
            pedido->Estado = TEstado::Recusado;  // told under the lock, as in Lugar
            pedido->Sinal.notify_one();
        }
        Clientes_.at(cliente).Fila.clear();
    }
    Ordem_.clear();
    NaFila_ = 0;
}

std::size_t TVezesDeVerificacao::Esperando() const
{
    std::lock_guard lock(Mutex_);
    return NaFila_;
}

// With LugaresNaFila 4 full, A holding 3 waiters and B holding 1, a first request from C refuses
// A's newest and takes its place. A client with a single waiter is never displaced, and a client's
// second waiter never displaces anyone.
bool TVezesDeVerificacao::Lugar(bool primeiroDoCliente)
{
    if (NaFila_ < Regras_.LugaresNaFila) return true;
    if (!primeiroDoCliente) return false;
    TCliente* maisEsperando = nullptr;  // the last in line among equals
    for (const std::string& cliente : Ordem_) {
        TCliente& dados = Clientes_.at(cliente);
        if (maisEsperando == nullptr || dados.Fila.size() >= maisEsperando->Fila.size()) maisEsperando = &dados;
    }
    if (maisEsperando == nullptr || maisEsperando->Fila.size() < 2) return false;
    // The request lives on its waiting thread's stack: it is told while the lock is held.
    TPedido* ultimo = maisEsperando->Fila.back();
    maisEsperando->Fila.pop_back();
    --NaFila_;
    ultimo->Estado = TEstado::Recusado;
    ultimo->Sinal.notify_one();
    return true;
}

void TVezesDeVerificacao::Retira(const std::string& cliente, TPedido* pedido)
{
    std::deque<TPedido*>& fila = Clientes_.at(cliente).Fila;
    std::erase(fila, pedido);
    --NaFila_;
    if (fila.empty()) std::erase(Ordem_, cliente);
}

void TVezesDeVerificacao::Esquece(const std::string& cliente)
{
    if (auto it = Clientes_.find(cliente); it != Clientes_.end() && it->second.Rodando == 0 && it->second.Fila.empty())
        Clientes_.erase(it);
}

void TVezesDeVerificacao::ChamaProximos()
{
    while (EmUso_ < Regras_.Simultaneas && !Ordem_.empty()) {
        // min_element gives the first of the least: the one longest in line among equals.
        const auto vez = std::min_element(Ordem_.begin(), Ordem_.end(), [this](const auto& a, const auto& b) {
            return Clientes_.at(a).Rodando < Clientes_.at(b).Rodando;
        });
        const std::string cliente = *vez;
        Ordem_.erase(vez);
        TCliente& dados = Clientes_.at(cliente);
        TPedido* pedido = dados.Fila.front();
        dados.Fila.pop_front();
        --NaFila_;
        // A client with more waiters goes to the back, so turns rotate among clients.
        if (!dados.Fila.empty()) Ordem_.push_back(cliente);
        ++dados.Rodando;
        ++EmUso_;
        UltimaChamada_ = std::chrono::steady_clock::now();
        pedido->Estado = TEstado::Chamado;  // told under the lock, as in Lugar
        pedido->Sinal.notify_one();
    }
}

unsigned VerificacoesAutomaticas()
{
    // 16 hardware threads give 4, 2 give 1, and an unknown count (0) also gives 1.
    return std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
}

TVezesDeVerificacao& VezesDeVerificacao()
{
    // Created on first use; a function-local static is initialised once, even with concurrent
    // callers.
    static TVezesDeVerificacao vezes(TRegrasVerificacao{.Simultaneas = VerificacoesAutomaticas()});
    return vezes;
}

void LimitaVerificacoes(const TRegrasVerificacao& regras)
{
    VezesDeVerificacao().Configura(regras);
}

}  // namespace vs
