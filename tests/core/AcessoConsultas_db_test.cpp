// The sign-in's database steps: the initial administrator of an empty user table, the
// look-up by ID or e-mail and password in both stored forms, the active accounts and
// whether an account belongs to a user.

#include "tests/core/SessaoTeste.h"

#include "core/AcessoConsultas.h"
#include "core/SenhaUsuario.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace vs {
namespace {

const std::string kCliente = "192.0.2.1";

// ID, e-mail and password are in mixed case; the first test shows how each is stored.
TAdministradorInicial Administrador()
{
    return TAdministradorInicial{"Chefe", "Chefe@Empresa.com.br", "José Chefe", "Senha-Forte"};
}

class AcessoConsultasTest : public test::SessaoTeste {
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        // Every test starts with no users, accounts or links between them, which
        // GaranteAdministradorInicial needs to insert anything.
        db_->Exec("DELETE FROM USUARIOS; DELETE FROM ASSINANTES; DELETE FROM USUARIOS_ASSINANTES");
    }

    TDM& Dm() { return *sessao_->DM; }

    // Runs the two sign-in steps in order: UsuariosDoLogin fetches the candidates for an ID or
    // e-mail, then ConfereSenha checks the password in a turn of `endereco`. The result is nullopt
    // when no candidate matches.
    std::optional<TUsuarioEncontrado> Procura(const std::string& login, const std::string& senha,
                                              const std::string& endereco = kCliente)
    {
        return ConfereSenha(UsuariosDoLogin(Dm(), login), senha, endereco);
    }
};

TEST_F(AcessoConsultasTest, EmptyTableGetsTheInitialAdministratorOnce)
{
    // The expected row is code 1, type 1, master, active, offline, the name in upper case and a
    // birth date of today. The ID and e-mail are stored scrambled and in lower case.
    EXPECT_EQ(GaranteAdministradorInicial(Dm(), Administrador()), TAdministradorInicial_Resultado::Inserido);
    EXPECT_EQ(Valor("SELECT CONCAT_WS(',', USR_CODIGO, USR_TIPO, USR_MASTER, USR_STATUS, USR_ONLINE, USR_NOME,"
                    " USR_DATANASCIMENTO = CURDATE(), USR_DATACADASTRO IS NOT NULL) FROM USUARIOS"),
              "1,1,1,1,0,JOSé CHEFE,1,1");
    EXPECT_EQ(Valor("SELECT USR_ID FROM USUARIOS"), Criptografa("chefe"));
    EXPECT_EQ(Valor("SELECT USR_EMAIL FROM USUARIOS"), Criptografa("chefe@empresa.com.br"));
    const std::string senha = Valor("SELECT USR_SENHA FROM USUARIOS");
    // The password is stored as an argon2id hash (rfind at 0 tests the prefix) of its lower-case
    // form.
    EXPECT_EQ(senha.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(TVezDeVerificacao(kCliente).Confere(senha, "senha-forte"));

    // A second call finds a user and inserts nothing.
    EXPECT_EQ(GaranteAdministradorInicial(Dm(), Administrador()), TAdministradorInicial_Resultado::UsuariosExistem);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM USUARIOS"), "1");

    // He signs in by ID or e-mail, with the password in any case.
    for (const char* login : {"chefe", "CHEFE", "chefe@empresa.com.br"}) {
        const auto achado = Procura(login, "SENHA-forte");
        ASSERT_TRUE(achado.has_value()) << login;
        EXPECT_EQ(achado->Codigo, 1);
        EXPECT_EQ(achado->Tipo, 1);
    }
    EXPECT_FALSE(Procura("chefe", "senha-fraca"));
}

TEST_F(AcessoConsultasTest, MissingSettingInsertsNothing)
{
    // Blanks each of the four settings in turn through a pointer to member.
    for (std::string TAdministradorInicial::*campo :
         {&TAdministradorInicial::Id, &TAdministradorInicial::Email, &TAdministradorInicial::Nome,
          &TAdministradorInicial::Senha}) {
        TAdministradorInicial dados = Administrador();
        dados.*campo = "";
        EXPECT_EQ(GaranteAdministradorInicial(Dm(), dados), TAdministradorInicial_Resultado::NaoConfigurado);
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM USUARIOS"), "0");
}

// Six threads, each with its own data module, race on the empty table: exactly one inserts, none
// throws, and one row remains.
TEST_F(AcessoConsultasTest, ConcurrentSessionsOnAnEmptyTableCreateOneAdministrator)
{
    constexpr int kSessoes = 6;
    std::atomic<int> inseridos{0}, falhas{0};
    std::vector<std::thread> sessoes;
    for (int i = 0; i < kSessoes; ++i)
        sessoes.emplace_back([&] {
            try {
                TDM dm;
                if (GaranteAdministradorInicial(dm, Administrador()) == TAdministradorInicial_Resultado::Inserido)
                    ++inseridos;
            } catch (const std::exception&) {
                ++falhas;
            }
        });
    for (auto& sessao : sessoes)
        sessao.join();
    EXPECT_EQ(falhas.load(), 0);
    EXPECT_EQ(inseridos.load(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM USUARIOS"), "1");
}

TEST_F(AcessoConsultasTest, LookUpFindsOnlyActiveUsersWithTheirExactCredentials)
{
    InsereUsuario(1, "ana", Criptografa("ana123"), 1);
    InsereUsuario(2, "bia", GeraHashSenha("bia123"), 2);
    InsereUsuario(3, "caio", Criptografa("caio123"), 2, 0);    // inactive
    InsereUsuario(4, "dora", Criptografa("dora123"), std::nullopt);  // type NULL: an administrator
    InsereUsuario(5, "o'neil", Criptografa("x\"y'z"), 2);

    struct Caso {
        std::string login, senha;
        int codigo;  // 0: not found
    };
    // Blanks around the ID or password are not trimmed, and an accented letter is not folded. A
    // status of 0 hides the user. Quotes and SQL-like text are matched as plain text, and
    // 5000-character inputs simply find nobody.
    for (const Caso& caso : {
             Caso{"ana", "ana123", 1}, Caso{"ANA", "Ana123", 1}, Caso{"ana@x.com", "ana123", 1},
             Caso{"bia", "BIA123", 2}, Caso{"bia@x.com", "bia123", 2},
             Caso{"ana", "bia123", 0}, Caso{"bia", "ana123", 0}, Caso{"ana ", "ana123", 0},
             Caso{" ana", "ana123", 0}, Caso{"ana", "ana123 ", 0}, Caso{"caio", "caio123", 0},
             Caso{"ninguem", "ana123", 0}, Caso{"dora", "dora123", 4}, Caso{"o'neil", "x\"y'z", 5},
             Caso{"' OR '1'='1", "' OR '1'='1", 0}, Caso{"ana' -- ", "x", 0},
             Caso{std::string(5000, 'a'), std::string(5000, 'b'), 0}, Caso{"ána", "ana123", 0},
         }) {
        SCOPED_TRACE(caso.login.substr(0, 20) + " / " + caso.senha.substr(0, 20));
        const auto achado = Procura(caso.login, caso.senha);
        EXPECT_EQ(achado ? achado->Codigo : 0, caso.codigo);
        if (achado) {
            // Dora's NULL type is read as 1, like ana's.
            EXPECT_EQ(achado->Tipo, caso.codigo == 1 || caso.codigo == 4 ? 1 : 2);
        }
    }
}

// The look-up checks in a turn of its address whether or not the ID exists, and gives
// its database connection back before it waits for the turn.
TEST_F(AcessoConsultasTest, TheLookUpTakesATurnWhetherOrNotTheIdExistsHoldingNoConnection)
{
    InsereUsuario(1, "ana", Criptografa("ana123"), 1);
    // One check at a time and no room to wait: a sign-in that finds the turn taken gets
    // ESenhaOcupada at once.
    LimitaVerificacoes({.Simultaneas = 1, .EsperasPorEndereco = 0});
    {
        // Holds the only turn until the block ends.
        TVezDeVerificacao outra("198.51.100.7");  // another sign-in is being checked
        for (const char* login : {"ana", "ninguem"}) {
            const auto usuarios = UsuariosDoLogin(Dm(), login);
            // The connection is already closed after the look-up, before any turn is sought, and
            // equally for an existing ID and an unknown one.
            EXPECT_FALSE(Dm().conConexao.Connected()) << login;
            EXPECT_THROW(ConfereSenha(usuarios, "ana123", "198.51.100.8"), ESenhaOcupada) << login;
        }
    }
    // With `outra` gone, the turn is free and the same check succeeds.
    const auto achado = Procura("ana", "ana123", "198.51.100.8");
    EXPECT_EQ(achado ? achado->Codigo : 0, 1);
}

TEST_F(AcessoConsultasTest, ActiveAccountsAndOwnershipOfAnAccount)
{
    db_->Exec("INSERT INTO ASSINANTES (ASS_CODIGO, ASS_STATUS) VALUES (1, 1), (2, 0), (3, 2), (4, 1), (5, NULL);"
              "INSERT INTO USUARIOS_ASSINANTES (USR_CODIGO, ASS_CODIGO) VALUES"
              " (7, 1), (7, 2), (7, 3), (7, 4), (7, 9), (8, 2), (8, 5), (9, 1)");
    // Only accounts with status 1 count: user 7's accounts 2 (status 0), 3 (status 2) and 9 (no
    // ASSINANTES row) are left out. Accounts 2 and 5 (status NULL) leave user 8 with none.
    auto contas = ContasAtivas(Dm(), 7);
    // No order is assumed for ContasAtivas.
    std::sort(contas.begin(), contas.end());
    EXPECT_EQ(contas, (std::vector<std::int32_t>{1, 4}));
    EXPECT_EQ(ContasAtivas(Dm(), 8), std::vector<std::int32_t>{});
    EXPECT_EQ(ContasAtivas(Dm(), 9), std::vector<std::int32_t>{1});

    // Ownership is any link in USUARIOS_ASSINANTES, whatever the account's status or whether the
    // account exists at all.
    for (int conta : {1, 2, 3, 4, 9})
        EXPECT_TRUE(ContaDoUsuario(Dm(), 7, conta)) << conta;
    EXPECT_FALSE(ContaDoUsuario(Dm(), 7, 5)) << "another user's account";
    EXPECT_FALSE(ContaDoUsuario(Dm(), 7, 0));
    EXPECT_FALSE(ContaDoUsuario(Dm(), 0, 1)) << "nobody signed in";
}

}  // namespace
}  // namespace vs
