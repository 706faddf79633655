#pragma once
// The body of a form-encoded POST, written the way a browser writes it; for the test
// clients and the benchmark sessions that drive the server over HTTP.

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace vs::test {

// "a b&c" -> "a+b%26c"
inline std::string FormEncode(const std::string& text)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out.push_back(static_cast<char>(c));
        else if (c == ' ') out.push_back('+');
        else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// {("a","1"),("b","x y")} -> "a=1&b=x+y"
inline std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string body;
    for (const auto& [name, value] : fields)
        body += (body.empty() ? "" : "&") + FormEncode(name) + "=" + FormEncode(value);
    return body;
}

}  // namespace vs::test
