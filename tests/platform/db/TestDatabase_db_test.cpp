// The shared database fixture: its own database while it lives, the schema on request.
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/db/ZQuery.h"

namespace vs::test {
namespace {

// Asks the server, over a connection configured with no database, whether a schema of that name
// exists. The tests use it to watch the fixture's database appear and then go.
bool DatabaseExists(const std::string& name) {
    TZConnection connection;
    const TestServer server = TestServer::FromEnvironment();
    connection.HostName = server.Host;
    connection.Port = server.Port;
    connection.User = server.User;
    connection.Password = server.Password;
    TZQuery query(&connection);
    query.SetSQL({"SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :NAME"});
    query.ParamByName("NAME").AsString(name);
    query.Open();
    return query.RecordCount() == 1;
}

TEST(TestDatabaseTest, EachFixtureHasItsOwnDatabaseUntilItGoes) {
    std::string first;
    {
        // Both fixtures are built with false, unlike LoadsTheSchema, which builds with no argument
        // and expects the schema tables.
        TestDatabase a(false);
        TestDatabase b(false);
        first = a.Name();
        EXPECT_NE(a.Name(), b.Name());
        EXPECT_TRUE(DatabaseExists(a.Name()));
        // The table goes into a's database only. b's connection counts the tables in its own
        // DATABASE() and finds none.
        a.Exec("CREATE TABLE T (X INT); INSERT INTO T VALUES (1), (2)");
        TZConnection connection;
        b.Connect(connection);
        TZQuery query(&connection);
        query.SetSQL({"SELECT COUNT(*) AS N FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"});
        query.Open();
        EXPECT_EQ(query.FieldByName("N").AsInteger(), 0);
    }
    // Once a is out of scope, its database no longer exists on the server.
    EXPECT_FALSE(DatabaseExists(first));
}

TEST(TestDatabaseTest, LoadsTheSchema) {
    // The test skips rather than fails while the schema file is absent from the source tree.
    if (!std::filesystem::exists(std::string(VS_SOURCE_DIR) + "/sql/schema.sql")) GTEST_SKIP() << "no sql/schema.sql yet";
    TestDatabase db;
    TZQuery query(&db.Connection());
    query.SetSQL({"SELECT COUNT(*) AS N FROM information_schema.TABLES",
                  "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN ('USUARIOS', 'ASSINANTES', 'NCM')"});
    query.Open();
    EXPECT_EQ(query.FieldByName("N").AsInteger(), 3);
}

TEST(TestDatabaseTest, MissingSettingsSayWhatToDo) {
    // The variable is saved and restored afterwards, so later tests in the same process still find
    // the server.
    const char* saved = std::getenv("VS_TEST_DB_HOST");
    const std::optional<std::string> host = saved ? std::optional<std::string>(saved) : std::nullopt;
    unsetenv("VS_TEST_DB_HOST");
    try {
        TestDatabase db(false);
        ADD_FAILURE() << "no error without VS_TEST_DB_HOST";
    } catch (const std::runtime_error& error) {
        // Only the part of the message that names the missing variable is checked.
        EXPECT_NE(std::string(error.what()).find("VS_TEST_DB_HOST is not set"), std::string::npos) << error.what();
    }
    if (host) setenv("VS_TEST_DB_HOST", host->c_str(), 1);
}

}  // namespace
}  // namespace vs::test
