// The sign-in under a flood of guesses, over HTTP as main() serves it, with the users'
// passwords stored as argon2id hashes: clients guess without pause, each guess from a new
// address of 127.0.0.0/8, while a user from another address signs in; six users behind
// one address sign in at the same moment; and one user signs in again and again.

#include "core/Configuracao.h"
#include "core/Criptografia.h"
#include "core/DataModule.h"
#include "core/SenhaUsuario.h"
#include "core/VezesDeVerificacao.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"
#include "tests/app/AplicacaoHttp.h"

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace vs {
namespace {

using namespace std::chrono_literals;

constexpr int kUsuarios = 6;

class InundacaoDeEntradas : public ::testing::Test {
protected:
    // Users u1 to u6 (password "certa") and ana (password "ana123"), administrators; and
    // joao (joao@x.com, password "joao123" kept scrambled, which signs in without a hash
    // check).
    static void SetUpTestSuite()
    {
        banco_ = new test::TestDatabase();
        const std::string certa = GeraHashSenha("certa");
        std::string usuarios = "INSERT INTO USUARIOS (USR_CODIGO, USR_TIPO, USR_ID, USR_EMAIL, USR_SENHA, USR_NOME,"
                               " USR_STATUS) VALUES";
        for (int codigo = 1; codigo <= kUsuarios + 1; ++codigo) {
            const bool ana = codigo > kUsuarios;
            const std::string id = ana ? "ana" : "u" + std::to_string(codigo);
            usuarios += std::string(codigo == 1 ? " " : ", ") + "(" + std::to_string(codigo) + ", 1, '" +
                        Criptografa(id) + "', '" + Criptografa(id + "@x.com") + "', '" +
                        (ana ? GeraHashSenha("ana123") : certa) + "', '" + id + "', 1)";
        }
        usuarios += ", (8, 1, '" + Criptografa("joao") + "', '" + Criptografa("joao@x.com") + "', '" +
                    Criptografa("joao123") + "', 'joao', 1)";
        banco_->Exec(usuarios + ";INSERT INTO SISTEMA_MENUS (MNU_CODIGO, MNU_PAI, MNU_INDICE, MNU_NOME, MNU_FORMULARIO,"
                                " MNU_PERFIL, MNU_GESTOR) VALUES (1, NULL, '1', 'Início', 'Inicio_Administrador', 1, 0)");
    }
    static void TearDownTestSuite()
    {
        delete banco_;
        banco_ = nullptr;
    }

    // Reads config.ini with the test database, the log in the test's folder, `acesso`
    // as its [ACESSO] section and `servidor` as its [SERVIDOR] one; the checks wait long
    // enough for a slow machine.
    void Configura(const std::string& acesso, const TRegrasVerificacao& regras, const std::string& servidor = "")
    {
        const auto& s = banco_->Server();
        pasta_.WriteFile("config.ini", "[LOCAL]\ndatabase=" + banco_->Name() + "\nhost=" + s.Host +
                                           "\nport=" + std::to_string(s.Port) + "\nuser=" + s.User +
                                           "\npassword=" + Criptografa(s.Password) + "\n[LOG]\narquivo=" +
                                           pasta_.Path() + "/Vendrasol.log\n[ACESSO]\n" + acesso +
                                           "\n[SERVIDOR]\n" + servidor);
        CarregaConfiguracao(pasta_.Path());
        LimitaVerificacoes(regras);
    }

    static inline test::TestDatabase* banco_ = nullptr;
    test::TempFolder pasta_;
};

// 6 clients guess wrong passwords of users u1 to u6 without pause, each guess from a new
// address, with the one check turn, a small database pool and lock-outs per ID out of the
// way: once they fill the line, the sign-in of a user from 127.0.0.1 goes through every
// time, after one round of theirs.
TEST_F(InundacaoDeEntradas, AUserSignsInEveryTimeWhileManyAddressesGuess)
{
    constexpr int kAdivinhos = 6;
    Configura("falhas_por_id=1000000\n", {.Simultaneas = 1, .Espera = 30s});
    test::TAplicacaoHttp aplicacao;
    const std::size_t limiteDoPool = PoolDeConexoes().Limit();
    PoolDeConexoes().SetLimit(3);  // fewer places than sign-ins waiting for a check

    std::atomic<bool> fim{false};
    std::atomic<int> origens{0};
    std::vector<std::thread> adivinhos;
    for (int a = 0; a < kAdivinhos; ++a)
        adivinhos.emplace_back([&, a] {
            test::TNavegadorHttp adivinho(aplicacao.Porta(), "127.0.1." + std::to_string(a + 1));
            adivinho.AbreAcesso();
            for (int i = 0; !fim; ++i) {
                const int n = ++origens;
                adivinho.MudaOrigem("127.2." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1));
                adivinho.Acessa("u" + std::to_string(a + 1), "errada" + std::to_string(i));
            }
        });
    const auto prazo = std::chrono::steady_clock::now() + 10s;
    bool cheia = false;  // every guesser but the one checked waits
    while (!(cheia = VezesDeVerificacao().Esperando() == kAdivinhos - 1u) && std::chrono::steady_clock::now() < prazo)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(cheia);

    for (int i = 0; i < 2; ++i) {
        test::TNavegadorHttp usuario(aplicacao.Porta(), "127.0.0.1");
        usuario.AbreAcesso();
        const auto resposta = usuario.Acessa("ana", "ana123");
        EXPECT_TRUE(resposta.contains("url")) << "try " << i << ": " << resposta.dump();
    }
    fim = true;
    LimitaVerificacoes({.Simultaneas = kAdivinhos, .Espera = 30s});  // the guessers' last checks at once
    for (auto& adivinho : adivinhos) adivinho.join();
    PoolDeConexoes().SetLimit(limiteDoPool);
}

// Six users behind one address (an office's NAT) press "Acessar" at the same moment:
// with two checks at once, the other four wait their turn, and all six sign in.
TEST_F(InundacaoDeEntradas, SixUsersBehindOneAddressSignInAtTheSameMoment)
{
    Configura("", {.Simultaneas = 2, .Espera = 30s});
    test::TAplicacaoHttp aplicacao;
    std::latch juntos(6);
    std::atomic<int> entraram{0};
    std::vector<std::thread> usuarios;
    for (int u = 1; u <= 6; ++u)
        usuarios.emplace_back([&, u] {
            test::TNavegadorHttp usuario(aplicacao.Porta(), "127.0.3.1");
            usuario.AbreAcesso();
            juntos.arrive_and_wait();
            const auto resposta = usuario.Acessa("u" + std::to_string(u), "certa");
            EXPECT_TRUE(resposta.contains("url")) << "u" << u << ": " << resposta.dump();
            entraram += resposta.contains("url");
        });
    for (auto& usuario : usuarios) usuario.join();
    EXPECT_EQ(entraram, 6);
}

// One user signing in again and again without signing out (a script run over and over)
// holds at most `sessoes_por_usuario` sessions, whether he types his ID or his e-mail:
// each sign-in past it ends his session idle longest, which is then answered as an expired
// one, and the store never fills with his sessions: new visitors still get the sign-in page.
TEST_F(InundacaoDeEntradas, OneUserSigningInAgainAndAgainLeavesRoomForNewVisitors)
{
    Configura("", {.Simultaneas = 2, .Espera = 30s}, "max_sessoes=4\nsessoes_por_usuario=2\n");
    test::TAplicacaoHttp aplicacao;
    std::vector<std::unique_ptr<test::TNavegadorHttp>> sessoes;
    for (int i = 0; i < 6; ++i) {
        sessoes.push_back(std::make_unique<test::TNavegadorHttp>(aplicacao.Porta()));
        sessoes.back()->Entra(i % 2 == 0 ? "joao" : "JOAO@x.com", "joao123");
    }
    for (int i = 0; i < 3; ++i) {
        test::TNavegadorHttp visitante(aplicacao.Porta(), "127.0.4." + std::to_string(i + 1));
        EXPECT_NE(visitante.AbreAcesso().body.find("id=\"EDTUSR_EMAIL\""), std::string::npos) << i;
    }
    for (int i = 0; i < 6; ++i) {
        const auto resposta = sessoes[i]->Envia("IWBTNACAO", {{"IWACAO", ""}});
        EXPECT_EQ(resposta.status, i < 4 ? 404u : 200u) << i << ": " << resposta.body;
    }
}

}  // namespace
}  // namespace vs
