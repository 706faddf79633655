// A connection that is closed, lost or was never reachable is opened by the next
// query; destroying a connection leaves its queries safe.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DbTestSuite.h"

namespace vs {
namespace {

class ReconnectTest : public DbTestSuite {
protected:
    // Opens CONNECTION_ID() on qry, so two calls return different numbers only if the server
    // session changed in between.
    std::int64_t SessionId(TZQuery& qry) {
        qry.SetSQL({"SELECT CONNECTION_ID() AS ID"});
        qry.Open();
        return qry.FieldByName("ID").AsInteger();
    }
};

TEST_F(ReconnectTest, AQueryConnectsAConfiguredConnection) {
    // The fixture's connection starts configured but not connected; the first Open connects it.
    EXPECT_FALSE(connection.Connected());
    query.SetSQL({"SELECT DATABASE() AS DB, @@character_set_connection AS CS"});
    query.Open();
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(query.FieldByName("DB").AsString(), Database().Name());
    // The session uses the fixture's database and the utf8mb4 character set.
    EXPECT_EQ(query.FieldByName("CS").AsString(), "utf8mb4");
}

TEST_F(ReconnectTest, AClosedConnectionIsReopenedByTheNextQuery) {
    const auto first = SessionId(query);
    connection.SetConnected(false);
    EXPECT_FALSE(connection.Connected());
    // Disconnecting keeps the fetched rows readable; only the next run needs the server.
    EXPECT_EQ(query.RecordCount(), 1);  // what was fetched stays readable

    // The text is unchanged, yet the statement is prepared again on the new session, whose id
    // differs.
    const auto second = SessionId(query);  // same text: the statement is prepared anew
    EXPECT_TRUE(connection.Connected());
    EXPECT_NE(first, second);
}

TEST_F(ReconnectTest, AnUnreachableServerFailsEachQueryUntilItIsReachable) {
    const int rightPort = connection.Port;
    connection.Port = 1;  // nothing listens there
    query.SetSQL({"SELECT 1 AS UM"});
    // Two attempts show that a failed connect leaves nothing half-open: each Open tries again and
    // fails the same way.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto message = DatabaseErrorOf([&] { query.Open(); });
        EXPECT_NE(message.find("Can't connect"), std::string::npos) << message;
        EXPECT_FALSE(connection.Connected());
    }
    connection.Port = rightPort;
    query.Open();
    EXPECT_EQ(query.FieldByName("UM").AsInteger(), 1);
}

TEST_F(ReconnectTest, ALostSessionFailsOneQueryThenTheNextReconnects) {
    const auto victim = SessionId(query);
    TZConnection admin;
    Database().Connect(admin);
    admin.ExecuteScript("KILL CONNECTION " + std::to_string(victim));

    // The first query after the kill fails with the server's error and leaves the connection
    // closed; only the next query reconnects.
    const auto message = DatabaseErrorOf([&] { SessionId(query); });
    EXPECT_NE(message, "(no error)");
    EXPECT_FALSE(connection.Connected());
    EXPECT_NE(SessionId(query), victim);
}

TEST_F(ReconnectTest, QueriesSurviveTheirConnection) {
    auto doomed = std::make_unique<TZConnection>();
    Database().Connect(*doomed);
    TZQuery held(doomed.get());
    held.SetSQL({"SELECT 'kept' AS V"});
    held.Open();  // holds a prepared statement of that session
    // Destroying the connection keeps the fetched row readable and nulls held.Connection, as the
    // next Open shows.
    doomed.reset();

    EXPECT_EQ(held.FieldByName("V").AsString(), "kept");
    EXPECT_EQ(DatabaseErrorOf([&] { held.Open(); }), "the query has no database connection");
    held.Connection = &connection;
    // Once pointed at a live connection, the same query and text run there.
    held.Open();
    EXPECT_EQ(held.FieldByName("V").AsString(), "kept");
}

TEST_F(ReconnectTest, AQueryCanMoveToAnotherConnection) {
    TZConnection other;
    Database().Connect(other);
    const auto first = SessionId(query);
    query.Connection = &other;
    // Changing Connection moves the query to the other session, which then connects.
    EXPECT_NE(SessionId(query), first);
    EXPECT_TRUE(other.Connected());
}

}  // namespace
}  // namespace vs
