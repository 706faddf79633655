/*
 * Runs testdb.sh to start a MariaDB server whose files live in folder_, sends the script's output
 * to a file there, and copies the host, port, user and password it exports into server_. The
 * destructor runs the script's stop on the same folder, and folder_ is removed after that.
 */
#include "support/PrivateTestServer.h"

#include <cstdlib>
#include <regex>
#include <stdexcept>

namespace vs::test {
namespace {

std::string Script() {
    return std::string(VS_SOURCE_DIR) + "/scripts/testdb.sh";
}

// The value of `name=` in the exports that testdb.sh prints.
std::string Exported(const std::string& exports, const std::string& name) {
    std::smatch found;
    // Takes the first `name=` followed by non-blank text. For example, "VS_TEST_DB_PORT=3307"
    // yields "3307".
    if (!std::regex_search(exports, found, std::regex(name + "=(\\S+)")))
        throw std::runtime_error("testdb.sh printed no " + name + ": " + exports);
    return found[1].str();
}

}  // namespace

PrivateTestServer::PrivateTestServer(int maxConnections) {
    const std::string start = "VS_DB_MAX_CONNECTIONS=" + std::to_string(maxConnections) +
                              " VS_DB_BUFFER_POOL=64M '" + Script() + "' start '" + folder_.Path() + "/db' >'" +
                              folder_.Path() + "/exports' 2>&1";
    const bool started = std::system(start.c_str()) == 0;
    // The output is read before the exit status is checked, so a failed start reports the script's
    // own text.
    const std::string text = folder_.ReadFile("exports");
    if (!started) throw std::runtime_error("the private test server did not start: " + text);
    server_.Host = Exported(text, "VS_TEST_DB_HOST");
    // std::stoi throws if the exported port is not a number.
    server_.Port = std::stoi(Exported(text, "VS_TEST_DB_PORT"));
    server_.User = Exported(text, "VS_TEST_DB_USER");
    server_.Password = Exported(text, "VS_TEST_DB_PASSWORD");
}

PrivateTestServer::~PrivateTestServer() {
    const std::string stop = "'" + Script() + "' stop '" + folder_.Path() + "/db' >/dev/null 2>&1";
    // The exit status is ignored so the destructor never throws.
    [[maybe_unused]] const int ignored = std::system(stop.c_str());
}

}  // namespace vs::test
