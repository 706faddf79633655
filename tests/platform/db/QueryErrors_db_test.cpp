// Failures reach the caller as EDatabaseError with the server's own message, and
// leave the query and the connection fit for the next statement.
#include <gtest/gtest.h>

#include "DbTestSuite.h"

namespace vs {
namespace {

// Table E is emptied for each test, so the counts below start at 0.
class QueryErrorsTest : public DbTestSuite {
protected:
    void SetUp() override {
        DbTestSuite::SetUp();
        Database().Exec("CREATE TABLE IF NOT EXISTS E (ID INT PRIMARY KEY, NOME VARCHAR(20)); DELETE FROM E");
    }

    // Runs sql through ExecSQL and returns the caught error. If nothing is thrown, it records a
    // test failure and returns an empty error, so the checks that follow fail without crashing.
    EDatabaseError RaisedBy(const std::string& sql) {
        query.SetSQL({sql});
        try {
            query.ExecSQL();
        } catch (const EDatabaseError& error) {
            return error;
        }
        ADD_FAILURE() << "no error from " << sql;
        return EDatabaseError("");
    }
};

TEST_F(QueryErrorsTest, CarriesTheServersMessageAndNumber) {
    const auto missing = RaisedBy("SELECT * FROM NAO_EXISTE");
    EXPECT_EQ(missing.ErrorCode(), 1146u);
    // The message is the server's own text, with the table qualified by the fixture's database
    // name.
    EXPECT_EQ(std::string(missing.what()), "Table '" + Database().Name() + ".NAO_EXISTE' doesn't exist");

    Database().Exec("INSERT INTO E VALUES (1, 'a')");
    const auto duplicate = RaisedBy("INSERT INTO E VALUES (1, 'b')");
    EXPECT_EQ(duplicate.ErrorCode(), 1062u);
    EXPECT_EQ(std::string(duplicate.what()), "Duplicate entry '1' for key 'PRIMARY'");

    const auto syntax = RaisedBy("SELEC 1");
    EXPECT_EQ(syntax.ErrorCode(), 1064u);
    // Only a fragment of the syntax message is checked, since the server's full wording holds
    // more.
    EXPECT_NE(std::string(syntax.what()).find("near 'SELEC 1'"), std::string::npos) << syntax.what();

    // The same query goes on working.
    query.SetSQL({"SELECT NOME FROM E"});
    // After three failures on the same query and connection, Open still reads the row inserted
    // before the duplicate.
    query.Open();
    EXPECT_EQ(query.FieldByName("NOME").AsString(), "a");
}

TEST_F(QueryErrorsTest, OpenRefusesAStatementWithoutRowsAndDoesNotRunIt) {
    query.SetSQL({"INSERT INTO E VALUES (5, 'x')"});
    // Open refuses a statement that yields no result set without running it: the count of 0 that
    // follows proves the INSERT never ran.
    EXPECT_EQ(DatabaseErrorOf([&] { query.Open(); }), "the statement returns no rows to open");
    EXPECT_EQ(OpenOwn("SELECT COUNT(*) AS N FROM E")->FieldByName("N").AsInteger(), 0);
}

TEST_F(QueryErrorsTest, ARawPlaceholderIsRefused) {
    // Each :NAME becomes a ?, so a ? already in the text could not be told apart from a parameter.
    // The text is therefore refused even when every named parameter is bound.
    query.SetSQL({"SELECT NOME FROM E WHERE ID = ? OR ID = :ID"});
    query.ParamByName("ID").AsInteger(1);
    EXPECT_EQ(DatabaseErrorOf([&] { query.Open(); }),
              "the SQL text holds a \"?\" placeholder; write parameters as :NAME");
}

TEST_F(QueryErrorsTest, ColonsInQuotesAndCommentsReachTheServerUntouched) {
    // The two lines are joined by a newline, which ends the -- comment, so ", 1 AS D" stays in the
    // statement. Only Y is a parameter.
    query.SetSQL({"SELECT ':X' AS A, :Y AS B, \":Z\" AS C -- :W", ", 1 AS D /* :V */"});
    query.ParamByName("Y").AsString("y");
    query.Open();
    EXPECT_EQ(query.FieldByName("A").AsString(), ":X");
    EXPECT_EQ(query.FieldByName("B").AsString(), "y");
    EXPECT_EQ(query.FieldByName("C").AsString(), ":Z");
    EXPECT_EQ(query.FieldByName("D").AsInteger(), 1);
}

TEST_F(QueryErrorsTest, AFieldThatCannotBeConvertedNamesItself) {
    query.SetSQL({"SELECT 'abc' AS CFO_CODIGO"});
    query.Open();
    // The conversion error names both the field and the value. It is raised when the field is
    // read, not at Open.
    EXPECT_EQ(DatabaseErrorOf([&] { query.FieldByName("CFO_CODIGO").AsInteger(); }),
              "field CFO_CODIGO: 'abc' is not a valid integer");
}

TEST_F(QueryErrorsTest, ScriptsReportTheFailingStatement) {
    // ExecuteScript runs the statements in order and stops at the first failure, reporting the
    // server's message for that statement.
    const auto message = DatabaseErrorOf([&] { connection.ExecuteScript("INSERT INTO E VALUES (9, 'ok'); SELEC 2"); });
    EXPECT_NE(message.find("near 'SELEC 2'"), std::string::npos) << message;
    // The statements before the failing one ran, and the connection is usable.
    EXPECT_EQ(OpenOwn("SELECT COUNT(*) AS N FROM E")->FieldByName("N").AsInteger(), 1);
}

}  // namespace
}  // namespace vs
