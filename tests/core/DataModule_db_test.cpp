// The session's data module against a real database: connection from config.ini, the
// general query routines, and new keys taken by concurrent sessions.

#include "core/Configuracao.h"
#include "core/Criptografia.h"
#include "core/DataModule.h"
#include "core/Log.h"
#include "platform/db/DatabaseError.h"
#include "support/TestDatabase.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace vs {
namespace {

using test::TempFolder;
using test::TestDatabase;

class DataModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = new TestDatabase(); }
    static void TearDownTestSuite() { delete db_; db_ = nullptr; }

    void SetUp() override
    {
        db_->Exec("DELETE FROM ASSINANTES; DELETE FROM NOTIFICACOES");
        EscreveConfig(ConfigDoBancoDeTeste());
    }

    // config.ini for the test database, with `port` as given.
    static std::string ConfigDoBancoDeTeste(const std::string& port = "")
    {
        const auto& s = db_->Server();
        return "[LOCAL]\ndatabase=" + db_->Name() + "\nhost=" + s.Host + "\nport=" +
               (port.empty() ? std::to_string(s.Port) : port) + "\nuser=" + s.User +
               "\npassword=" + Criptografa(s.Password) + "\n";
    }

    void EscreveConfig(const std::string& texto)
    {
        std::ofstream(pasta_.Path() + "/config.ini") << texto;
        CarregaConfiguracao(pasta_.Path());
        SetLogFile(pasta_.Path() + "/Vendrasol.log");
    }

    std::string Log() const { return pasta_.ReadFile("Vendrasol.log"); }

    static TestDatabase* db_;
    TempFolder pasta_;
};

TestDatabase* DataModuleTest::db_ = nullptr;

TEST_F(DataModuleTest, ConnectsWithTheScrambledPasswordOfConfigIni)
{
    TDM dm;
    EXPECT_TRUE(dm.conConexao.Connected());
    EXPECT_EQ(dm.conConexao.Database, db_->Name());
    EXPECT_EQ(Log(), "");
}

TEST_F(DataModuleTest, MissingSectionGivesTheDefaults)
{
    EscreveConfig("[OUTRA]\nx=1\n");
    TDM dm;
    EXPECT_EQ(dm.conConexao.Database, "vendrasol");
    EXPECT_EQ(dm.conConexao.HostName, "localhost");
    EXPECT_EQ(dm.conConexao.Port, 3306);
    EXPECT_EQ(dm.conConexao.User, "root");
}

TEST_F(DataModuleTest, PortThatIsNotANumberLeavesTheSessionUnconnectedWithOneLogLine)
{
    EscreveConfig(ConfigDoBancoDeTeste("33o6"));
    TDM dm;
    EXPECT_FALSE(dm.conConexao.Connected());
    EXPECT_EQ(dm.conConexao.User, "");  // the settings after the port were never applied
    const std::string log = Log();
    EXPECT_NE(log.find(" - '33o6' is not a valid integer value\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1);
}

TEST_F(DataModuleTest, UnreachableServerIsLoggedAndTheNextQueryTriesAgain)
{
    EscreveConfig(ConfigDoBancoDeTeste("1"));
    TDM dm;
    EXPECT_FALSE(dm.conConexao.Connected());
    EXPECT_NE(Log(), "");

    dm.conConexao.Port = db_->Server().Port;  // the server is back
    EXPECT_EQ(dm.RetornaAutoIncremento("ASSINANTES", "ASS_CODIGO", "", 1), 1);
    EXPECT_TRUE(dm.conConexao.Connected());
}

TEST_F(DataModuleTest, UnreadableConfigIniAbortsTheCreation)
{
    std::filesystem::remove(pasta_.Path() + "/config.ini");
    std::filesystem::create_directory(pasta_.Path() + "/config.ini");
    EXPECT_ANY_THROW(TDM{});
}

TEST_F(DataModuleTest, RetornaAutoIncrementoIsTheMaximumPlusTheIncrement)
{
    TDM dm;
    EXPECT_EQ(dm.RetornaAutoIncremento("ASSINANTES", "ASS_CODIGO", "", 1), 1);
    db_->Exec("INSERT INTO ASSINANTES (ASS_CODIGO) VALUES (1),(2),(7)");
    EXPECT_EQ(dm.RetornaAutoIncremento("ASSINANTES", "ASS_CODIGO", "", 1), 8);
    EXPECT_EQ(dm.RetornaAutoIncremento("ASSINANTES", "ASS_CODIGO", "ASS_CODIGO < 5", 10), 12);
}

TEST_F(DataModuleTest, QueryErrorsAreLoggedWithTheRoutinesPrefix)
{
    TDM dm;
    EXPECT_EQ(dm.RetornaAutoIncremento("NAO_EXISTE", "X", "", 1), 0);
    EXPECT_FALSE(dm.TabelaPesquisa("NAO_EXISTE", {"X"}, {1}));
    const std::string log = Log();
    EXPECT_NE(log.find(" - RetornaAutoIncremento. Mensagem: "), std::string::npos) << log;
    EXPECT_NE(log.find(" - TabelaPesquisa. Mensagem: "), std::string::npos) << log;
    EXPECT_NE(log.find("NAO_EXISTE"), std::string::npos) << "the server's message is kept";
}

TEST_F(DataModuleTest, AStatementWaitingPastTheTimeLimitFailsLikeAnyDatabaseError)
{
    {
        TDM padrao;
        TZQuery limite(&padrao.conConexao);
        limite.SetSQL({"SELECT @@max_statement_time AS L"});
        limite.Open();
        EXPECT_EQ(limite.FieldByName("L").AsFloat(), 10.0);  // without the key
    }
    EscreveConfig(ConfigDoBancoDeTeste() + "limite_consulta=1\n");
    TDM dm;
    struct TTrava {  // another session holds the table until the test ends, however it ends
        TTrava() { db_->Exec("LOCK TABLES ASSINANTES WRITE"); }
        ~TTrava() { db_->Exec("UNLOCK TABLES"); }
    } trava;
    EXPECT_EQ(dm.RetornaAutoIncremento("ASSINANTES", "ASS_CODIGO", "", 1), 0);
    // The deletion's look-up fails as the others do, and the error goes on to the page.
    EXPECT_THROW(dm.TabelaExclui("ASSINANTES", {"ASS_CODIGO"}, {1}, true), EDatabaseError);
    const std::string log = Log();
    EXPECT_NE(log.find(" - RetornaAutoIncremento. Mensagem: Query execution was interrupted (max_statement_time exceeded)"),
              std::string::npos) << log;
    EXPECT_NE(log.find(" - TabelaPesquisa. Mensagem: Query execution was interrupted"), std::string::npos) << log;
}

TEST_F(DataModuleTest, TabelaExcluiDeletesOnlyMatchingRows)
{
    db_->Exec("INSERT INTO ASSINANTES (ASS_CODIGO, ASS_NOME) VALUES (1,'A'),(2,'B')");
    TDM dm;
    EXPECT_TRUE(dm.TabelaPesquisa("ASSINANTES", {"ASS_CODIGO"}, {2}));
    EXPECT_FALSE(dm.TabelaExclui("ASSINANTES", {"ASS_CODIGO"}, {2}, false));
    EXPECT_FALSE(dm.TabelaExclui("ASSINANTES", {"ASS_CODIGO"}, {9}, true));
    EXPECT_TRUE(dm.TabelaExclui("ASSINANTES", {"ASS_CODIGO", "ASS_NOME"}, {2, "B"}, true));
    EXPECT_FALSE(dm.TabelaPesquisa("ASSINANTES", {"ASS_CODIGO"}, {2}));
    EXPECT_TRUE(dm.TabelaPesquisa("ASSINANTES", {"ASS_CODIGO"}, {1}));
}

TEST_F(DataModuleTest, ValuesNeverChangeTheStatement)
{
    db_->Exec("INSERT INTO ASSINANTES (ASS_CODIGO, ASS_NOME) VALUES (1,'A')");
    TDM dm;
    EXPECT_FALSE(dm.TabelaExclui("ASSINANTES", {"ASS_NOME"}, {"x' OR '1'='1"}, true));
    EXPECT_TRUE(dm.TabelaPesquisa("ASSINANTES", {"ASS_CODIGO"}, {1}));
}

// The lock's release runs in a destructor, also while an error unwinds: when the server
// is gone by then and the log cannot be written either, the process must go on.
TEST_F(DataModuleTest, LockReleaseWithTheServerAndTheLogGoneDoesNotEndTheProcess)
{
    TDM dm;
    SetLogFile(pasta_.Path() + "/nao-existe/Vendrasol.log");
    EXPECT_THROW(
        {
            TDM::TravaNomeada trava(dm, "USUARIOS");
            dm.conConexao.SetConnected(false);
            dm.conConexao.Port = 1;  // the release cannot reconnect
            throw EDatabaseError("a failed insert");
        },
        EDatabaseError);
}

// Named locks are server-wide: another installation's database on the same server, holding
// the lock of its own table of that name, must not hold this one up.
TEST_F(DataModuleTest, TheNamedLockIsTheDatabasesOwn)
{
    TZQuery outra(&db_->Connection());
    outra.SetSQL({"SELECT GET_LOCK('vendrasol.ASSINANTES', 0) AS OBTIDA"});
    outra.Open();
    ASSERT_EQ(outra.FieldByName("OBTIDA").AsInteger(), 1);
    TDM dm;
    EXPECT_NO_THROW({ TDM::TravaNomeada trava(dm, "ASSINANTES"); });
    outra.SetSQL({"SELECT RELEASE_LOCK('vendrasol.ASSINANTES') AS LIBERADA"});
    outra.Open();
}

// Sessions that take "maximum plus one" under the table's named lock never take the same
// key, so no insert fails and no row is lost.
TEST_F(DataModuleTest, ConcurrentInsertersUnderTheNamedLockLoseNoRow)
{
    constexpr int kSessoes = 8;
    constexpr int kInsercoes = 25;
    std::atomic<int> falhas{0};
    std::vector<std::thread> sessoes;
    for (int s = 0; s < kSessoes; ++s) {
        sessoes.emplace_back([&] {
            TDM dm;
            for (int i = 0; i < kInsercoes; ++i) {
                try {
                    TDM::TravaNomeada trava(dm, "ASSINANTES");
                    const auto codigo = dm.RetornaAutoIncremento("ASSINANTES", "ASS_CODIGO", "", 1);
                    dm.qryComando1.SetSQL({"INSERT INTO ASSINANTES (ASS_CODIGO) VALUES (:ASS_CODIGO)"});
                    dm.qryComando1.ParamByName("ASS_CODIGO").AsInteger(codigo);
                    dm.qryComando1.ExecSQL();
                } catch (const std::exception&) {
                    ++falhas;
                }
            }
        });
    }
    for (auto& t : sessoes)
        t.join();
    EXPECT_EQ(falhas.load(), 0);
    TDM dm;
    EXPECT_EQ(dm.RetornaAutoIncremento("ASSINANTES", "ASS_CODIGO", "", 0), kSessoes * kInsercoes);
}

}  // namespace
}  // namespace vs
