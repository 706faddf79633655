#pragma once
// A MariaDB server of the test's own, for the few tests that need a server setting the
// shared test server must keep (a small max_connections): started with
// scripts/testdb.sh in a temporary folder, so with the project's settings and its
// vs_test account, and stopped and removed with the object. Starting takes a few
// seconds: one per test process at most.
//
//   PrivateTestServer server(6);               // max_connections 6
//   TestDatabase db(server.Server(), true);    // a database with the schema on it

#include <string>

#include "support/TempFolder.h"
#include "support/TestDatabase.h"

namespace vs::test {

class PrivateTestServer {
public:
    // Raises std::runtime_error with the script's output when the server does not start.
    explicit PrivateTestServer(int maxConnections);
    PrivateTestServer(const PrivateTestServer&) = delete;
    PrivateTestServer& operator=(const PrivateTestServer&) = delete;
    ~PrivateTestServer();

    const TestServer& Server() const { return server_; }

private:
    TempFolder folder_;  // the server's files and the script's output; removed last
    TestServer server_;
};

}  // namespace vs::test
