// The two stored forms of a password, how a typed password is checked against them, and
// the turns that the checks wait for.

#include "core/Criptografia.h"
#include "core/SenhaUsuario.h"

#include <gtest/gtest.h>

#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace vs {
namespace {

using namespace std::chrono_literals;

bool SenhaConfere(std::string_view armazenada, std::string_view senha)
{
    return TVezDeVerificacao("192.0.2.1").Confere(armazenada, senha);
}

// Waits, for a good while at most, until `condicao` holds; whether it did.
template <class F>
bool Ate(F condicao)
{
    const auto prazo = std::chrono::steady_clock::now() + 10s;
    while (!condicao() && std::chrono::steady_clock::now() < prazo) std::this_thread::sleep_for(5ms);
    return condicao();
}

TEST(SenhaUsuarioTest, HashIsSaltedArgon2idOfTheLowerCasedText)
{
    const std::string hash = GeraHashSenha("Segredo123");
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("egredo"), std::string::npos);
    EXPECT_NE(GeraHashSenha("Segredo123"), hash) << "a fresh salt every time";
    EXPECT_TRUE(SenhaConfere(hash, "segredo123"));
    EXPECT_TRUE(SenhaConfere(hash, "SEGREDO123"));
    EXPECT_FALSE(SenhaConfere(hash, "segredo12"));
    EXPECT_FALSE(SenhaConfere(hash, "segredo123 "));
}

TEST(SenhaUsuarioTest, ScrambledFormOfTheLowerCasedTextStillMatches)
{
    const std::string armazenada = Criptografa("admin123");
    EXPECT_TRUE(SenhaConfere(armazenada, "admin123"));
    EXPECT_TRUE(SenhaConfere(armazenada, "ADMIN123"));
    EXPECT_FALSE(SenhaConfere(armazenada, "admin1234"));
    EXPECT_FALSE(SenhaConfere(Criptografa("Admin123"), "Admin123")) << "only lower-cased texts are stored";
}

TEST(SenhaUsuarioTest, OddInputsNeverMatchByAccident)
{
    EXPECT_FALSE(SenhaConfere("", ""));
    EXPECT_FALSE(SenhaConfere("", "x"));
    EXPECT_FALSE(SenhaConfere("$argon2id$lixo", "lixo"));
    const std::string longa(100000, 'a');
    EXPECT_TRUE(SenhaConfere(GeraHashSenha(longa), longa));
    EXPECT_FALSE(SenhaConfere(Criptografa("aa"), longa));
    const std::string acentuada = "çãoÉ'\"\\";
    EXPECT_TRUE(SenhaConfere(GeraHashSenha(acentuada), acentuada));
    EXPECT_FALSE(SenhaConfere(GeraHashSenha(acentuada), "ÇÃOÉ'\"\\")) << "only ASCII letters change case";
}


TEST(SenhaUsuarioTest, AHashCostlierThanTheInteractiveLimitsIsNeverChecked)
{
    const std::string hash = GeraHashSenha("segredo");
    EXPECT_FALSE(HashAcimaDoLimite(hash));
    EXPECT_FALSE(HashAcimaDoLimite(Criptografa("segredo")));
    for (const auto& [de, para] : {std::pair<std::string, std::string>{"m=65536", "m=262144"}, {",t=2,", ",t=3,"}}) {
        std::string custosa = hash;
        custosa.replace(custosa.find(de), de.size(), para);
        EXPECT_TRUE(HashAcimaDoLimite(custosa)) << custosa;
        EXPECT_FALSE(SenhaConfere(custosa, "segredo")) << custosa;
    }
}

// One turn per client, whatever turns are free: an address whose check runs is refused at
// once, and an IPv6 client counts by its /64 network.
TEST(VezesDeVerificacaoTest, OneTurnPerClient)
{
    TVezesDeVerificacao vezes(4, 30s);
    vezes.Entra("198.51.100.7");
    EXPECT_THROW(vezes.Entra("198.51.100.7"), ESenhaOcupada);
    EXPECT_THROW(vezes.Entra("::ffff:198.51.100.7"), ESenhaOcupada) << "the same address, IPv4-mapped";
    vezes.Entra("2001:db8:1:2::1");
    EXPECT_THROW(vezes.Entra("2001:db8:1:2:ffff::9"), ESenhaOcupada) << "the same /64 network";
    vezes.Entra("2001:db8:1:3::1");
    vezes.Sai("198.51.100.7");
    EXPECT_NO_THROW(vezes.Entra("198.51.100.7")) << "free again once its check ended";
    for (const char* cliente : {"198.51.100.7", "2001:db8:1:2::1", "2001:db8:1:3::1"}) vezes.Sai(cliente);
}

// The clients that wait are served in the order they came, each when a turn is freed; a
// client already waiting, and any client once as many wait as there are turns, is
// refused at once.
TEST(VezesDeVerificacaoTest, WaitingClientsAreServedInTheOrderTheyCame)
{
    TVezesDeVerificacao vezes(2, 30s);
    vezes.Entra("10.0.0.1");
    vezes.Entra("10.0.0.2");
    std::mutex mutex;
    std::vector<std::string> servidos;
    std::latch fim(1);
    auto espera = [&](std::string cliente) {
        return std::thread([&, cliente] {
            vezes.Entra(cliente);
            {
                std::lock_guard lock(mutex);
                servidos.push_back(cliente);
            }
            fim.wait();
            vezes.Sai(cliente);
        });
    };
    auto servidosAgora = [&] {
        std::lock_guard lock(mutex);
        return servidos;
    };
    std::thread primeiro = espera("10.0.0.3");
    ASSERT_TRUE(Ate([&] { return vezes.Esperando() == 1; }));
    std::thread segundo = espera("10.0.0.4");
    ASSERT_TRUE(Ate([&] { return vezes.Esperando() == 2; }));
    EXPECT_THROW(vezes.Entra("10.0.0.3"), ESenhaOcupada) << "already waiting";
    EXPECT_THROW(vezes.Entra("10.0.0.5"), ESenhaOcupada) << "the queue is full";

    vezes.Sai("10.0.0.1");
    ASSERT_TRUE(Ate([&] { return servidosAgora().size() == 1; }));
    EXPECT_EQ(servidosAgora(), std::vector<std::string>{"10.0.0.3"});
    EXPECT_EQ(vezes.Esperando(), 1u);
    vezes.Sai("10.0.0.2");
    ASSERT_TRUE(Ate([&] { return servidosAgora().size() == 2; }));
    EXPECT_EQ(servidosAgora(), (std::vector<std::string>{"10.0.0.3", "10.0.0.4"}));
    fim.count_down();
    primeiro.join();
    segundo.join();
}

// A wait that runs out is refused and keeps neither a turn nor the client's place.
TEST(VezesDeVerificacaoTest, AWaitThatRunsOutIsRefusedAndForgotten)
{
    TVezesDeVerificacao vezes(1, 50ms);
    vezes.Entra("10.0.0.1");
    EXPECT_THROW(vezes.Entra("10.0.0.2"), ESenhaOcupada);
    EXPECT_EQ(vezes.Esperando(), 0u);
    vezes.Sai("10.0.0.1");
    EXPECT_NO_THROW(vezes.Entra("10.0.0.2"));
    vezes.Sai("10.0.0.2");
}

}  // namespace
}  // namespace vs
