#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace vs::test {
namespace {

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        throw std::runtime_error(std::string(name) +
                                 " is not set: the database tests need a test server. Run them with ./test, which "
                                 "starts one, or start one by hand with "
                                 "eval \"$(scripts/testdb.sh start /tmp/vsdb-$USER)\" and then run ctest.");
    return value;
}

// Without a test server the program runs none of its tests: it ends at once, failed, and
// says why. (Each test would fail on its own, or crash in a fixture that goes on without
// its database; a failure in gtest's set-up would skip them, which CTest counts as passed.)
class TestServerCheck : public ::testing::Environment {
public:
    void SetUp() override {
        try {
            TestServer::FromEnvironment();
        } catch (const std::exception& error) {
            std::cerr << error.what() << std::endl;
            std::exit(1);
        }
    }
};

::testing::Environment* const testServerCheck = ::testing::AddGlobalTestEnvironment(new TestServerCheck);

std::string UniqueName() {
    static std::atomic<int> counter{0};
    return "vs_t_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

void PointAt(TZConnection& connection, const TestServer& server, const std::string& database) {
    connection.Disconnect();
    connection.HostName = server.Host;
    connection.Port = server.Port;
    connection.User = server.User;
    connection.Password = server.Password;
    connection.Database = database;
}

}  // namespace

TestServer TestServer::FromEnvironment() {
    TestServer server;
    server.Host = Setting("VS_TEST_DB_HOST");
    server.Port = std::stoi(Setting("VS_TEST_DB_PORT"));
    server.User = Setting("VS_TEST_DB_USER");
    server.Password = Setting("VS_TEST_DB_PASSWORD");
    return server;
}

std::string ReadSourceFile(std::string_view relativePath) {
    const std::string path = std::string(VS_SOURCE_DIR) + "/" + std::string(relativePath);
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The name is made of digits and underscores only, so it may stand in the DDL text.
TestDatabase::TestDatabase(bool loadSchema) : TestDatabase(TestServer::FromEnvironment(), loadSchema) {}

TestDatabase::TestDatabase(const TestServer& server, bool loadSchema) : server_(server), name_(UniqueName()) {
    PointAt(admin_, server_, "");
    admin_.ExecuteScript("CREATE DATABASE `" + name_ + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    Connect(connection_);
    if (loadSchema) Exec(ReadSourceFile("sql/schema.sql"));
}

TestDatabase::~TestDatabase() {
    connection_.Disconnect();
    try {
        admin_.ExecuteScript("DROP DATABASE IF EXISTS `" + name_ + "`");
    } catch (const std::exception&) {
        // The server may be gone already; a leftover vs_t_ database is harmless.
    }
}

void TestDatabase::Exec(std::string_view multiStatementScript) {
    connection_.ExecuteScript(multiStatementScript);
}

void TestDatabase::Connect(TZConnection& connection) const {
    PointAt(connection, server_, name_);
}

}  // namespace vs::test
