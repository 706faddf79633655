#pragma once
// A throw-away database for the database tests: created with a unique name on the
// test server (VS_TEST_DB_HOST, _PORT, _USER, _PASSWORD), loaded with sql/schema.sql
// when asked, and dropped again when the object goes. Use one per test suite:
//
//   static vs::test::TestDatabase* db;   // in SetUpTestSuite: db = new TestDatabase();
//   vs::TZConnection con; db->Connect(con);
//
// Missing settings raise std::runtime_error with a message saying how to start one; a
// test program that links this file then runs none of its tests and fails once with
// that message.

#include <string>
#include <string_view>

#include "platform/db/ZConnection.h"

namespace vs::test {

struct TestServer {
    std::string Host;
    int Port = 0;
    std::string User;
    std::string Password;

    static TestServer FromEnvironment();  // raises std::runtime_error when a setting is missing
};

class TestDatabase {
public:
    explicit TestDatabase(bool loadSchema = true);
    // The same on another server (PrivateTestServer.h).
    TestDatabase(const TestServer& server, bool loadSchema);
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    ~TestDatabase();

    const std::string& Name() const { return name_; }
    const TestServer& Server() const { return server_; }

    // Runs a script of ";"-separated statements in the database.
    void Exec(std::string_view multiStatementScript);

    // Points `connection` at this database (closing it first when open).
    void Connect(TZConnection& connection) const;

    // A connection of the fixture's own, open on this database.
    TZConnection& Connection() { return connection_; }

private:
    TestServer server_;
    std::string name_;
    TZConnection admin_;
    TZConnection connection_;
};

// The text of a file of the source tree (path relative to the repository root).
std::string ReadSourceFile(std::string_view relativePath);

}  // namespace vs::test
