// The turns that password checks wait for: the addresses served in turn in the order they
// came, no address holding more than its share, the checks one address may have waiting
// (an IPv6 client counted by its /64), the room of the line and the wait.

#include "core/VezesDeVerificacao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

namespace vs {
namespace {

using namespace std::chrono_literals;

// Checks of several clients, each on a thread of its own that waits for a turn (or is
// refused) and holds the turn until the test ends it.
class TVerificacoes {
public:
    explicit TVerificacoes(const TRegrasVerificacao& regras) : vezes_(regras) {}
    ~TVerificacoes()
    {
        for (auto& verificacao : verificacoes_)
            if (!verificacao.terminada) verificacao.fim.release();
        for (auto& verificacao : verificacoes_) verificacao.thread.join();
    }

    // A check of `endereco`, once it runs, waits or is refused.
    void Pede(const std::string& endereco)
    {
        TVerificacao& verificacao = verificacoes_.emplace_back();
        verificacao.endereco = endereco;
        verificacao.thread = std::thread([this, &verificacao] {
            try {
                vezes_.Entra(verificacao.endereco);
            } catch (const ESenhaOcupada&) {
                Anota(recusados_, verificacao);
                return;
            }
            Anota(servidos_, verificacao);
            verificacao.fim.acquire();
            vezes_.Sai(verificacao.endereco);
            verificacao.saiu = true;
        });
        ++pedidos_;
        Ate([this] { return servidos_.size() + recusados_.size() + vezes_.Esperando() == pedidos_; });
    }

    // Ends the first running check of `endereco`, once the freed turn has gone on.
    void Termina(const std::string& endereco)
    {
        TVerificacao* alvo = nullptr;
        {
            std::lock_guard lock(mutex_);
            for (auto& verificacao : verificacoes_)
                if (verificacao.endereco == endereco && verificacao.servida && !verificacao.terminada) {
                    alvo = &verificacao;
                    break;
                }
        }
        ASSERT_NE(alvo, nullptr) << "no check of " << endereco << " is running";
        alvo->terminada = true;
        alvo->fim.release();
        Ate([alvo] { return alvo->saiu.load(); });
        Ate([this] { return servidos_.size() + recusados_.size() + vezes_.Esperando() == pedidos_; });
    }

    // Stops the turns, once the checks waiting have been told.
    void Encerra()
    {
        vezes_.Encerra();
        Ate([this] { return servidos_.size() + recusados_.size() == pedidos_; });
    }

    std::vector<std::string> Servidos()
    {
        std::lock_guard lock(mutex_);
        return servidos_;
    }
    std::vector<std::string> Recusados()
    {
        std::lock_guard lock(mutex_);
        return recusados_;
    }
    std::size_t Esperando() const { return vezes_.Esperando(); }

private:
    struct TVerificacao {
        std::string endereco;
        std::binary_semaphore fim{0};
        std::thread thread;
        bool servida = false;
        bool terminada = false;
        std::atomic<bool> saiu{false};
    };

    void Anota(std::vector<std::string>& lista, TVerificacao& verificacao)
    {
        std::lock_guard lock(mutex_);
        lista.push_back(verificacao.endereco);
        verificacao.servida = &lista == &servidos_;
    }

    // Waits until `condicao` holds (under the lock), for a good while at most. The
    // checks asked for have settled once each is told (running, refused) or waits: a
    // turn handed on leaves the line at once but is told on its own thread.
    template <class F>
    void Ate(F condicao)
    {
        const auto prazo = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < prazo) {
            {
                std::lock_guard lock(mutex_);
                if (condicao()) return;
            }
            std::this_thread::sleep_for(1ms);
        }
        ADD_FAILURE() << "the checks did not settle";
    }

    TVezesDeVerificacao vezes_;
    std::mutex mutex_;
    std::vector<std::string> servidos_;
    std::vector<std::string> recusados_;
    std::size_t pedidos_ = 0;
    std::list<TVerificacao> verificacoes_;  // a list: each thread keeps a reference to its own
};

// Each address waiting gets its turn in the order it came; one whose turn came and that
// still has checks waiting goes to the end of the line. The line holds many more
// addresses than there are turns.
TEST(VezesDeVerificacaoTest, AddressesTakeTheirTurnsInTheOrderTheyCame)
{
    TVerificacoes v({.Simultaneas = 1, .Espera = 30s});
    for (const char* endereco : {"10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5"})
        v.Pede(endereco);
    EXPECT_EQ(v.Esperando(), 6u);
    EXPECT_EQ(v.Recusados(), std::vector<std::string>{});
    for (const char* endereco : {"10.0.0.1", "10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5"})
        v.Termina(endereco);
    EXPECT_EQ(v.Servidos(), (std::vector<std::string>{"10.0.0.1", "10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4",
                                                      "10.0.0.5", "10.0.0.1"}));
}

// A freed turn goes to the address waiting that has the fewest checks running, even when
// another came to the line before it.
TEST(VezesDeVerificacaoTest, AnAddressHoldsNoMoreThanItsShareWhileOthersWait)
{
    TVerificacoes v({.Simultaneas = 2, .Espera = 30s});
    for (const char* endereco : {"10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.2"}) v.Pede(endereco);
    v.Termina("10.0.0.1");
    EXPECT_EQ(v.Servidos(), (std::vector<std::string>{"10.0.0.1", "10.0.0.1", "10.0.0.2"}));
    v.Termina("10.0.0.1");
    EXPECT_EQ(v.Servidos().back(), "10.0.0.1");
}

// An office behind one address: besides its running check, four wait their turn and the
// next is refused at once, while another client still finds a place and is served in
// turn. An IPv6 client counts by its /64 network, an IPv4-mapped address as the IPv4 one.
TEST(VezesDeVerificacaoTest, OneAddressHasFourChecksWaitingAndTheNextIsRefused)
{
    const struct {
        std::vector<std::string> cliente;  // six checks of one client
        std::string outro;
    } casos[] = {
        {{"10.0.0.1", "10.0.0.1", "::ffff:10.0.0.1", "10.0.0.1", "::ffff:10.0.0.1", "10.0.0.1"}, "10.0.0.2"},
        {{"2001:db8:1:2::1", "2001:db8:1:2::2", "2001:db8:1:2:ffff::9", "2001:db8:1:2::3", "2001:db8:1:2::4",
          "2001:db8:1:2:a:b:c:d"},
         "2001:db8:1:3::1"},
    };
    for (const auto& caso : casos) {
        TVerificacoes v({.Simultaneas = 1, .Espera = 30s});
        for (const std::string& endereco : caso.cliente) v.Pede(endereco);
        EXPECT_EQ(v.Recusados(), std::vector<std::string>{caso.cliente.back()}) << caso.outro;
        EXPECT_EQ(v.Esperando(), 4u) << caso.outro;
        v.Pede(caso.outro);
        EXPECT_EQ(v.Esperando(), 5u) << caso.outro;
        for (int i = 0; i < 6; ++i) v.Termina(v.Servidos().back());
        EXPECT_EQ(v.Servidos(), (std::vector<std::string>{caso.cliente[0], caso.cliente[1], caso.outro, caso.cliente[2],
                                                          caso.cliente[3], caso.cliente[4]}));
    }
}

// The line holds `LugaresNaFila` checks: once full, the first check of an address takes
// the place of the last check of the address with the most waiting, and when every
// address has one waiting, a newcomer is refused, as is a second check of an address.
TEST(VezesDeVerificacaoTest, AFullLineMakesRoomForAnAddressThatHasNoneWaiting)
{
    TVerificacoes v({.Simultaneas = 1, .LugaresNaFila = 5, .Espera = 30s});
    for (const char* endereco : {"10.0.0.9", "10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.2", "10.0.0.3"})
        v.Pede(endereco);
    EXPECT_EQ(v.Esperando(), 5u);
    v.Pede("10.0.0.4");
    v.Pede("10.0.0.5");
    EXPECT_EQ(v.Recusados(), (std::vector<std::string>{"10.0.0.1", "10.0.0.1"}));
    v.Pede("10.0.0.6");
    v.Pede("10.0.0.2");
    EXPECT_EQ(v.Recusados(), (std::vector<std::string>{"10.0.0.1", "10.0.0.1", "10.0.0.6", "10.0.0.2"}));
    EXPECT_EQ(v.Esperando(), 5u);
    for (const char* endereco : {"10.0.0.9", "10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}) v.Termina(endereco);
    EXPECT_EQ(v.Servidos(),
              (std::vector<std::string>{"10.0.0.9", "10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5"}));
}

// A check waits as long as the line moves, however long that takes in all: the last
// here waits longer than `Espera`, with a turn handed on every 0.3 s.
TEST(VezesDeVerificacaoTest, ACheckWaitsAsLongAsTheLineMoves)
{
    TVerificacoes v({.Simultaneas = 1, .Espera = 1s});
    for (const char* endereco : {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5"}) v.Pede(endereco);
    for (const char* endereco : {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}) {
        std::this_thread::sleep_for(300ms);
        v.Termina(endereco);
    }
    EXPECT_EQ(v.Recusados(), std::vector<std::string>{});
    EXPECT_EQ(v.Servidos().back(), "10.0.0.5");
}

// A wait that runs out (no turn handed on for `Espera`) is refused and keeps neither a
// turn nor the client's place.
TEST(VezesDeVerificacaoTest, AWaitThatRunsOutIsRefusedAndForgotten)
{
    TVezesDeVerificacao vezes({.Simultaneas = 1, .Espera = 50ms});
    vezes.Entra("10.0.0.1");
    EXPECT_THROW(vezes.Entra("10.0.0.2"), ESenhaOcupada);
    EXPECT_EQ(vezes.Esperando(), 0u);
    vezes.Sai("10.0.0.1");
    EXPECT_NO_THROW(vezes.Entra("10.0.0.2"));
    vezes.Sai("10.0.0.2");
}

// At the stop the checks waiting are refused at once, as is every check asked for after;
// the running one ends as usual.
TEST(VezesDeVerificacaoTest, AtTheStopTheChecksWaitingAndTheNewOnesAreRefused)
{
    TVerificacoes v({.Simultaneas = 1, .Espera = 30s});
    for (const char* endereco : {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.2"}) v.Pede(endereco);
    v.Encerra();
    std::vector<std::string> recusados = v.Recusados();
    std::ranges::sort(recusados);
    EXPECT_EQ(recusados, (std::vector<std::string>{"10.0.0.2", "10.0.0.2", "10.0.0.3"}));
    EXPECT_EQ(v.Esperando(), 0u);
    v.Pede("10.0.0.4");
    EXPECT_EQ(v.Recusados().back(), "10.0.0.4");
    v.Termina("10.0.0.1");
    EXPECT_EQ(v.Servidos(), std::vector<std::string>{"10.0.0.1"});
}

}  // namespace
}  // namespace vs
