#include "support/PrivateTestServer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace vs::test {
namespace {

std::string Script() {
    return std::string(VS_SOURCE_DIR) + "/scripts/testdb.sh";
}

std::string Read(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The value of `name=` in the exports that testdb.sh prints.
std::string Exported(const std::string& exports, const std::string& name) {
    std::smatch found;
    if (!std::regex_search(exports, found, std::regex(name + "=(\\S+)")))
        throw std::runtime_error("testdb.sh printed no " + name + ": " + exports);
    return found[1].str();
}

}  // namespace

PrivateTestServer::PrivateTestServer(int maxConnections) {
    std::string folder = (std::filesystem::temp_directory_path() / "vs-private-db.XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = folder;
    const std::string exports = folder_ + "/exports";
    const std::string start = "VS_DB_MAX_CONNECTIONS=" + std::to_string(maxConnections) +
                              " VS_DB_BUFFER_POOL=64M '" + Script() + "' start '" + folder_ + "/db' >'" + exports +
                              "' 2>&1";
    if (std::system(start.c_str()) != 0) {
        const std::string output = Read(exports);
        std::filesystem::remove_all(folder_);
        throw std::runtime_error("the private test server did not start: " + output);
    }
    const std::string text = Read(exports);
    server_.Host = Exported(text, "VS_TEST_DB_HOST");
    server_.Port = std::stoi(Exported(text, "VS_TEST_DB_PORT"));
    server_.User = Exported(text, "VS_TEST_DB_USER");
    server_.Password = Exported(text, "VS_TEST_DB_PASSWORD");
}

PrivateTestServer::~PrivateTestServer() {
    const std::string stop = "'" + Script() + "' stop '" + folder_ + "/db' >/dev/null 2>&1";
    [[maybe_unused]] const int ignored = std::system(stop.c_str());
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

}  // namespace vs::test
