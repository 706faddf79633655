// Walking the rows of an open query, and re-using one query for several statements.
#include <gtest/gtest.h>

#include <vector>

#include "DbTestSuite.h"

namespace vs {
namespace {

// Each test starts with table C holding exactly rows 1 'um', 2 'dois' and 3 'tres'. The DELETE
// before the INSERT keeps repeated runs from hitting the primary key.
class QueryCursorTest : public DbTestSuite {
protected:
    void SetUp() override {
        DbTestSuite::SetUp();
        Database().Exec(
            "CREATE TABLE IF NOT EXISTS C (ID INT PRIMARY KEY, NOME VARCHAR(50));"
            "DELETE FROM C;"
            "INSERT INTO C VALUES (1, 'um'), (2, 'dois'), (3, 'tres')");
    }

    void SelectOrdered() {
        // SetSQL takes the text as lines, and the two lines here make one statement.
        query.SetSQL({"SELECT ID, NOME FROM C", "ORDER BY ID"});
        query.Open();
    }
};

TEST_F(QueryCursorTest, WalksEveryRowInOrder) {
    SelectOrdered();
    EXPECT_TRUE(query.Active());
    EXPECT_EQ(query.RecordCount(), 3);
    std::vector<std::string> names;
    // The column is NOME but is read as "nome", so field lookup by name ignores case.
    for (query.First(); !query.Eof(); query.Next()) names.push_back(query.FieldByName("nome").AsString());
    EXPECT_EQ(names, (std::vector<std::string>{"um", "dois", "tres"}));

    // Past the end the cursor stays on the last row; First goes back.
    query.Next();
    EXPECT_TRUE(query.Eof());
    // Once at Eof, the cursor does not move off the last row, so fields still read 3 instead of
    // failing.
    EXPECT_EQ(query.FieldByName("ID").AsInteger(), 3);
    query.First();
    EXPECT_FALSE(query.Eof());
    EXPECT_EQ(query.FieldByName("ID").AsInteger(), 1);
}

TEST_F(QueryCursorTest, AFieldFollowsTheCursor) {
    SelectOrdered();
    // The TZField is taken before Next and still reads 2 afterwards, so a field follows the
    // cursor's current row.
    const TZField id = query.FieldByName("ID");
    query.Next();
    EXPECT_EQ(id.AsInteger(), 2);
    EXPECT_EQ(id.FieldName(), "ID");
}

TEST_F(QueryCursorTest, PagesWithLimitAndOffsetParameters) {
    query.SetSQL({"SELECT ID FROM C ORDER BY ID LIMIT :Limit OFFSET :Offset"});
    // LIMIT 2 OFFSET 1 over IDs 1 to 3 leaves rows 2 and 3, so the count is 2 and the first row is
    // 2.
    query.ParamByName("Limit").AsInteger(2);
    query.ParamByName("Offset").AsInteger(1);
    query.Open();
    EXPECT_EQ(query.RecordCount(), 2);
    EXPECT_EQ(query.FieldByName("ID").AsInteger(), 2);
}

TEST_F(QueryCursorTest, AnEmptyResultIsAtItsEndAndReadsNull) {
    query.SetSQL({"SELECT ID, NOME FROM C WHERE ID = :ID"});
    query.ParamByName("ID").AsInteger(99);
    query.Open();
    EXPECT_TRUE(query.Active());
    EXPECT_EQ(query.RecordCount(), 0);
    EXPECT_TRUE(query.Eof());
    // With no rows, a field reads as null, and AsInteger on that null gives 0 instead of raising.
    EXPECT_TRUE(query.FieldByName("NOME").IsNull());
    EXPECT_EQ(query.FieldByName("ID").AsInteger(), 0);
}

TEST_F(QueryCursorTest, UnknownFieldsAndClosedQueriesRaise) {
    SelectOrdered();
    EXPECT_FALSE(query.FindField("NOPE").has_value());
    EXPECT_TRUE(query.FindField("Nome").has_value());
    EXPECT_EQ(DatabaseErrorOf([&] { query.FieldByName("NOPE"); }), "field NOPE not found");

    query.Close();
    EXPECT_FALSE(query.Active());
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.RecordCount(), 0);
    // A closed query raises a different message from an unknown name, so the two cases can be told
    // apart.
    EXPECT_EQ(DatabaseErrorOf([&] { query.FieldByName("ID"); }), "field ID cannot be read: the query is not open");
}

TEST_F(QueryCursorTest, OpenRunsTheStatementAgainEvenWhenOpen) {
    SelectOrdered();
    Database().Exec("INSERT INTO C VALUES (4, 'quatro')");
    // Open on an active query runs the statement again, so the row inserted after the first Open
    // appears: 4 rows.
    query.Open();
    EXPECT_EQ(query.RecordCount(), 4);
}

TEST_F(QueryCursorTest, ExecSqlReportsTheRowsItChanged) {
    query.SetSQL({"UPDATE C SET NOME = UPPER(NOME) WHERE ID >= :ID"});
    query.ParamByName("ID").AsInteger(2);
    // ID >= 2 matches rows 2 and 3. ExecSQL returns that count, RowsAffected keeps it, and the
    // query stays inactive.
    EXPECT_EQ(query.ExecSQL(), 2);
    EXPECT_EQ(query.RowsAffected(), 2);
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(OpenOwn("SELECT NOME FROM C WHERE ID = 3")->FieldByName("NOME").AsString(), "TRES");

    // A SELECT run as a command counts its rows and leaves the session ready.
    query.SetSQL({"SELECT ID FROM C"});
    // For a SELECT, ExecSQL returns the number of rows read (3). The OpenOwn after it shows that
    // the session takes the next statement.
    EXPECT_EQ(query.ExecSQL(), 3);
    EXPECT_EQ(OpenOwn("SELECT 1 AS UM")->FieldByName("UM").AsInteger(), 1);
}

TEST_F(QueryCursorTest, OneQueryServesStatementAfterStatement) {
    SelectOrdered();
    query.SetSQL({"SELECT COUNT(*) AS TOTAL FROM C WHERE ID > :ID"});
    EXPECT_FALSE(query.Active());  // setting the text closes the query
    query.ParamByName("ID").AsInteger(1);
    query.Open();
    EXPECT_EQ(query.FieldByName("TOTAL").AsInteger(), 2);
    EXPECT_FALSE(query.FindField("NOME").has_value());

    query.SetSQL({"DELETE FROM C WHERE ID = :ID"});
    // The new SetSQL dropped the value bound for ID under the earlier text, so the run is refused
    // until ID is set again.
    EXPECT_EQ(DatabaseErrorOf([&] { query.ExecSQL(); }), "no value given for parameter ID");
    query.ParamByName("ID").AsInteger(1);
    EXPECT_EQ(query.ExecSQL(), 1);
}

}  // namespace
}  // namespace vs
