// Transactions: a guard keeps writes together or undoes them on every way out of its
// scope, misuse is refused with a clear message, and a session lost inside a
// transaction is never silently replaced by a new one in the middle of it.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "DbTestSuite.h"
#include "platform/db/ZTransaction.h"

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
