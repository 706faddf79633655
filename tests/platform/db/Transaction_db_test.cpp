// Transactions: a guard keeps writes together or undoes them on every way out of its
// scope, misuse is refused with a clear message, a session lost inside a transaction is
// never silently replaced by a new one in the middle of it, and a session lost after a
// command reached the server tells whether the command may have been applied.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "DbTestSuite.h"
#include "platform/db/ZTransaction.h"
#include "support/DatabaseRelay.h"

namespace vs {
namespace {

class TransactionTest : public DbTestSuite {
protected:
    void SetUp() override {
        DbTestSuite::SetUp();
        Database().Exec("CREATE TABLE IF NOT EXISTS T (ID INT PRIMARY KEY) ENGINE=InnoDB; DELETE FROM T");
    }

    void Insert(int id) {
        query.SetSQL({"INSERT INTO T (ID) VALUES (:ID)"});
        query.ParamByName("ID").AsInteger(id);
        query.ExecSQL();
    }

    // The rows as another session sees them, e.g. "1,2".
    static std::string SeenByOthers() {
        TZConnection other;
        Database().Connect(other);
        TZQuery rows(&other);
        rows.SetSQL({"SELECT COALESCE(GROUP_CONCAT(ID ORDER BY ID), '') AS IDS FROM T"});
        rows.Open();
        return rows.FieldByName("IDS").AsString();
    }

    std::int64_t SessionId() {
        return OpenOwn("SELECT CONNECTION_ID() AS ID")->FieldByName("ID").AsInteger();
    }
};

TEST_F(TransactionTest, CommitKeepsEveryWriteAndOthersSeeThemOnlyThen) {
    {
        TZTransaction transaction(connection);
        EXPECT_TRUE(connection.InTransaction());
        Insert(1);
        Insert(2);
        EXPECT_EQ(SeenByOthers(), "");
        transaction.Commit();
        EXPECT_FALSE(transaction.Active());
        EXPECT_FALSE(connection.InTransaction());
    }
    EXPECT_EQ(SeenByOthers(), "1,2");
    Insert(3);  // back to one statement at a time
    EXPECT_EQ(SeenByOthers(), "1,2,3");
}

TEST_F(TransactionTest, EveryOtherWayOutUndoesTheWrites) {
    const struct {
        const char* way;
        std::function<void(TZTransaction&)> end;
    } cases[] = {
        {"scope left without Commit", [](TZTransaction&) {}},
        {"exception", [](TZTransaction&) { throw std::runtime_error("falhou"); }},
        {"failing statement", [this](TZTransaction&) { Insert(1); }},  // duplicate key
        {"explicit Rollback", [](TZTransaction& t) { t.Rollback(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        try {
            TZTransaction transaction(connection);
            Insert(1);
            Insert(2);
            c.end(transaction);
        } catch (const std::exception&) {
        }
        EXPECT_FALSE(connection.InTransaction());
        EXPECT_EQ(SeenByOthers(), "");
    }
}

TEST_F(TransactionTest, MisuseIsRefusedClearly) {
    EXPECT_EQ(DatabaseErrorOf([&] { connection.Commit(); }), "no transaction is open on this connection");
    EXPECT_EQ(DatabaseErrorOf([&] { connection.Rollback(); }), "no transaction is open on this connection");

    TZTransaction outer(connection);
    Insert(1);
    EXPECT_EQ(DatabaseErrorOf([&] { TZTransaction inner(connection); }),
              "a transaction is already open on this connection");
    EXPECT_TRUE(connection.InTransaction());  // the refused one ended nothing
    outer.Commit();
    EXPECT_EQ(DatabaseErrorOf([&] { outer.Commit(); }), "the transaction has already been committed or rolled back");
    EXPECT_EQ(DatabaseErrorOf([&] { outer.Rollback(); }), "the transaction has already been committed or rolled back");
    EXPECT_EQ(SeenByOthers(), "1");
}

TEST_F(TransactionTest, ASessionLostInsideATransactionIsNotReplacedInTheMiddleOfIt) {
    const struct {
        const char* how;
        std::function<void()> lose;
    } cases[] = {
        {"killed by the server",
         [this] {
             const auto victim = SessionId();
             TZConnection admin;
             Database().Connect(admin);
             admin.ExecuteScript("KILL CONNECTION " + std::to_string(victim));
             EXPECT_NE(DatabaseErrorOf([&] { Insert(2); }), "(no error)");  // the server's own message
         }},
        {"closed by the program", [this] { connection.Disconnect(); }},
    };
    const std::string lost = "A conexão com o banco de dados caiu durante uma transação, cujas alterações foram desfeitas.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        {
            TZTransaction transaction(connection);
            Insert(1);
            c.lose();
            EXPECT_FALSE(connection.Connected());
            EXPECT_EQ(DatabaseErrorOf([&] { Insert(3); }), lost);
            EXPECT_EQ(DatabaseErrorOf([&] { connection.ExecuteScript("SELECT 1"); }), lost);
            EXPECT_FALSE(connection.Connected());  // nothing connected again
            EXPECT_EQ(DatabaseErrorOf([&] { transaction.Commit(); }), lost);
            EXPECT_TRUE(transaction.Active());
        }  // the guard ends it
        EXPECT_FALSE(connection.InTransaction());
        EXPECT_EQ(SeenByOthers(), "");
        Insert(4);  // outside a transaction the next statement connects again
        EXPECT_TRUE(connection.Connected());
        EXPECT_EQ(SeenByOthers(), "4");
        Database().Exec("DELETE FROM T");
    }
}

// The relay lets the command reach the server and closes the session in place of its
// answer, as a server that froze past the read time-out, or a network that fell, does.
TEST_F(TransactionTest, ASessionLostBeforeTheAnswerTellsWhetherTheCommandMayHaveBeenApplied) {
    test::DatabaseRelay relay(Database().Server().Host, Database().Server().Port);
    connection.Disconnect();
    connection.HostName = "127.0.0.1";
    connection.Port = relay.Port();
    std::optional<TZTransaction> transaction;
    const struct {
        const char* command;
        std::function<void()> before;  // runs with its answer
        const char* lostAnswerTo;
        std::function<void()> lost;  // runs without
        TDatabaseFailure failure;
        const char* stored;
    } cases[] = {
        {"a COMMIT", [&] { transaction.emplace(connection); Insert(1); }, "COMMIT", [&] { transaction->Commit(); },
         TDatabaseFailure::OutcomeUnknown, "1"},
        {"a write outside a transaction", [&] { Insert(1); }, "", [&] { Insert(2); }, TDatabaseFailure::OutcomeUnknown,
         "1,2"},
        {"a write inside a transaction", [&] { transaction.emplace(connection); Insert(1); }, "", [&] { Insert(2); },
         TDatabaseFailure::TransactionLost, ""},
        {"a read", [&] { OpenOwn("SELECT 1 AS UM"); }, "", [&] { OpenOwn("SELECT 1 AS UM"); },
         TDatabaseFailure::Reported, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        c.before();
        relay.LoseAnswerTo(c.lostAnswerTo);
        try {
            c.lost();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(error.Failure(), c.failure) << error.what();
            EXPECT_EQ(error.ErrorCode(), 2013u) << error.what();  // the client library's "Lost connection"
        }
        EXPECT_TRUE(relay.AnswerLost());
        EXPECT_FALSE(connection.Connected());
        transaction.reset();
        EXPECT_FALSE(connection.InTransaction());
        EXPECT_EQ(SeenByOthers(), c.stored);
        Database().Exec("DELETE FROM T");
    }
}

TEST_F(TransactionTest, TheConnectionsOwnCallsWorkWithoutAGuard) {
    connection.StartTransaction();
    Insert(1);
    connection.Rollback();
    connection.StartTransaction();
    Insert(2);
    connection.Commit();
    EXPECT_EQ(SeenByOthers(), "2");
}

}  // namespace
}  // namespace vs
