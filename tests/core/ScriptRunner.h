#pragma once
// Runs a page script under node with small stand-ins for $.notify, swal and page
// buttons that print what they receive, so a test can check that an escaped script
// still runs and shows its texts unchanged. Tests skip when node is not installed.

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vs::test {

inline bool NodeAvailable() { return std::system("command -v node >/dev/null 2>&1") == 0; }

// The standard output of the stand-ins followed by `script`; nullopt if node failed.
inline std::optional<std::string> RunPageScript(const std::string& script) {
    const std::string prelude =
        "const print = (x) => console.log(JSON.stringify(x));\n"
        "var $ = { notify: (content, options) => print({content, options}) };\n"
        "function swal(a, b, c) { if (typeof a === 'object') { print(a); b(true); b(false); }"
        " else print([a, b, c]); }\n"
        "var BTNEXCLUIR = { click: () => print('BTNEXCLUIR') };\n"
        "var BTNCANCELAR = { click: () => print('BTNCANCELAR') };\n";
    std::string path = (std::filesystem::temp_directory_path() / "vs-script-XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0) return std::nullopt;
    close(fd);
    std::ofstream(path) << prelude << script << "\n";
    FILE* pipe = popen(("node " + path + " 2>&1").c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    std::filesystem::remove(path);
    if (status != 0) return std::nullopt;
    return output;
}

}  // namespace vs::test
