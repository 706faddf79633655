// The connection keeps its prepared statements by text: a text is prepared once however
// often and by whichever of the connection's queries it runs, the least recently used
// one makes room when the cache is full, and a statement that failed is not kept. The
// server's own counters of the session tell what was prepared and closed.
#include <gtest/gtest.h>

#include <string>

#include "DbTestSuite.h"
#include "platform/db/StatementCache.h"

namespace vs {
namespace {

class StatementCacheTest : public DbTestSuite {
protected:
    void SetUp() override {
        DbTestSuite::SetUp();
        Database().Exec("CREATE TABLE IF NOT EXISTS S (ID INT PRIMARY KEY); DELETE FROM S; INSERT INTO S VALUES (1), (2)");
    }

    struct Counts {
        std::int64_t prepared = 0;
        std::int64_t closed = 0;
    };

    // The session's counters. The status statement is itself kept after its first run,
    // so two readings in a row differ by nothing.
    Counts SessionCounts() {
        status_.SetSQL({"SELECT",
                        "SUM(IF(VARIABLE_NAME = 'COM_STMT_PREPARE', VARIABLE_VALUE, 0)) AS PREPARED,",
                        "SUM(IF(VARIABLE_NAME = 'COM_STMT_CLOSE', VARIABLE_VALUE, 0)) AS CLOSED",
                        "FROM information_schema.SESSION_STATUS"});
        status_.Open();
        return {status_.FieldByName("PREPARED").AsInteger(), status_.FieldByName("CLOSED").AsInteger()};
    }

    std::int64_t PreparedSince(const Counts& before) { return SessionCounts().prepared - before.prepared; }

    int RunText(TZQuery& q, int n) {
        q.SetSQL({"SELECT " + std::to_string(n) + " AS N"});
        q.Open();
        return static_cast<int>(q.FieldByName("N").AsInteger());
    }

    TZQuery status_{&connection};
};

TEST_F(StatementCacheTest, TwoTextsTakingTurnsOnOneQueryArePreparedOnceEach) {
    const Counts before = SessionCounts();
    EXPECT_EQ(PreparedSince(before), 0);
    for (int round = 0; round < 5; ++round) {
        query.SetSQL({"SELECT COUNT(*) AS TOTAL FROM S WHERE ID >= :ID"});
        query.ParamByName("ID").AsInteger(round % 2 + 1);
        query.Open();
        EXPECT_EQ(query.FieldByName("TOTAL").AsInteger(), 2 - round % 2);
        query.SetSQL({"SELECT ID FROM S WHERE ID >= :ID ORDER BY ID LIMIT :Limit"});
        query.ParamByName("ID").AsInteger(1);
        query.ParamByName("Limit").AsInteger(round % 2 + 1);
        query.Open();
        EXPECT_EQ(query.RecordCount(), round % 2 + 1);
    }
    EXPECT_EQ(PreparedSince(before), 2);
}

TEST_F(StatementCacheTest, QueriesOfOneConnectionShareATextAndKeepTheirOwnRows) {
    const Counts before = SessionCounts();
    TZQuery other(&connection);
    for (TZQuery* q : {&query, &other}) q->SetSQL({"SELECT ID FROM S WHERE ID = :ID"});
    query.ParamByName("ID").AsInteger(1);
    other.ParamByName("ID").AsInteger(2);
    query.Open();
    other.Open();
    other.ExecSQL();  // a run that reads past its rows leaves the statement ready too
    other.Open();
    EXPECT_EQ(query.FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(other.FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(PreparedSince(before), 1);
}

TEST_F(StatementCacheTest, TheLeastRecentlyUsedTextMakesRoomAndNoMoreAreKept) {
    constexpr int capacity = static_cast<int>(TStatementCache::kCapacity);
    const Counts before = SessionCounts();          // the status text takes one place
    for (int n = 1; n < capacity; ++n) RunText(query, n);  // the others fill the cache
    RunText(query, 1);
    EXPECT_EQ(PreparedSince(before), capacity - 1);  // text 1 again, and the status, were kept

    EXPECT_EQ(RunText(query, capacity), capacity);  // a new text: text 2, the least recent, goes
    EXPECT_EQ(RunText(query, 1), 1);
    EXPECT_EQ(PreparedSince(before), capacity);
    EXPECT_EQ(RunText(query, 2), 2);
    EXPECT_EQ(PreparedSince(before), capacity + 1);

    const Counts after = SessionCounts();
    EXPECT_EQ(after.closed - before.closed, 2);
    EXPECT_EQ(after.prepared - after.closed, capacity);  // what the server holds for the session
}

TEST_F(StatementCacheTest, AStatementThatFailedIsPreparedAgain) {
    query.SetSQL({"INSERT INTO S (ID) VALUES (:ID)"});
    query.ParamByName("ID").AsInteger(1);
    const Counts before = SessionCounts();
    EXPECT_NE(DatabaseErrorOf([&] { query.ExecSQL(); }), "(no error)");  // duplicate key
    query.ParamByName("ID").AsInteger(3);
    EXPECT_EQ(query.ExecSQL(), 1);
    EXPECT_EQ(PreparedSince(before), 2);
    EXPECT_EQ(OpenOwn("SELECT COUNT(*) AS N FROM S")->FieldByName("N").AsInteger(), 3);
}

TEST_F(StatementCacheTest, ANewSessionPreparesItsTextsAnew) {
    RunText(query, 7);
    connection.Disconnect();
    EXPECT_EQ(RunText(query, 7), 7);
    const Counts counts = SessionCounts();
    EXPECT_EQ(counts.prepared, 2);  // the text, and the status itself
    EXPECT_EQ(counts.closed, 0);
}

}  // namespace
}  // namespace vs
