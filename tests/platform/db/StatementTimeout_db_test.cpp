// A statement that runs past the connection's time limit (here: waiting on a table that
// another session has locked) fails like any database error, and the connection goes on.
#include <gtest/gtest.h>

#include "DbTestSuite.h"

namespace vs {
namespace {

class StatementTimeoutTest : public DbTestSuite {
protected:
    void SetUp() override {
        DbTestSuite::SetUp();
        if (HasFatalFailure()) return;
        Database().Exec("CREATE TABLE IF NOT EXISTS TRAVADA (A INT PRIMARY KEY) ENGINE=InnoDB;"
                        "INSERT IGNORE INTO TRAVADA VALUES (1)");
        Database().Connect(locker);
    }

    TZConnection locker;  // the other session, which holds the lock
};

TEST_F(StatementTimeoutTest, TheLimitIsTheSessionsFromItsFirstConnect) {
    connection.StatementTimeout = 3;
    query.SetSQL({"SELECT @@max_statement_time AS LIMITE"});
    query.Open();
    EXPECT_EQ(query.FieldByName("LIMITE").AsFloat(), 3.0);

    connection.Disconnect();
    connection.StatementTimeout = 0;  // none: the server's default
    query.Open();
    EXPECT_EQ(query.FieldByName("LIMITE").AsFloat(), 0.0);
}

TEST_F(StatementTimeoutTest, AStatementWaitingOnALockedTableFailsAtTheLimit) {
    connection.StatementTimeout = 1;
    locker.ExecuteScript("LOCK TABLES TRAVADA WRITE");
    const struct {
        const char* sql;
        bool opens;  // a SELECT: Open, else ExecSQL
    } statements[] = {{"SELECT A FROM TRAVADA", true}, {"UPDATE TRAVADA SET A = 2 WHERE A = 1", false}};
    for (const auto& s : statements) {
        TZQuery blocked(&connection);
        blocked.SetSQL({s.sql});
        try {
            if (s.opens)
                blocked.Open();
            else
                blocked.ExecSQL();
            ADD_FAILURE() << s.sql << " ran";
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(error.ErrorCode(), 1969u) << error.what();
            EXPECT_NE(std::string(error.what()).find("max_statement_time"), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(connection.Connected());  // the session is not lost
    locker.ExecuteScript("UNLOCK TABLES");
    query.SetSQL({"SELECT A FROM TRAVADA"});
    query.Open();
    EXPECT_EQ(query.FieldByName("A").AsInteger(), 1);  // the update did not happen
}

}  // namespace
}  // namespace vs
