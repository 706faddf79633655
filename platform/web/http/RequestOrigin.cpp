#include "platform/web/http/RequestOrigin.h"

#include <algorithm>
#include <cctype>

namespace vs::http {

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// "host[:port]" without the scheme's default port.
std::string Authority(std::string_view scheme, std::string_view authority)
{
    std::string lower = Lower(authority);
    const std::size_t colon = lower.rfind(':');
    // A ':' followed by ']' belongs to a bracketed IPv6 address, not a port: "[::1]" stays whole,
    // while "[::1]:8080" keeps its port.
    if (colon == std::string::npos || lower.find(']', colon) != std::string::npos) return lower;  // no port
    const std::string_view port = std::string_view(lower).substr(colon + 1);
    // A default or empty port is dropped, so "Example.com:80" under http and "example.com" compare
    // equal.
    if (port.empty() || (scheme == "http" && port == "80") || (scheme == "https" && port == "443"))
        lower.erase(colon);
    return lower;
}

}  // namespace

std::string OriginOf(std::string_view url)
{
    const std::size_t separator = url.find("://");
    if (separator == std::string_view::npos || separator == 0) return {};
    const std::string scheme = Lower(url.substr(0, separator));
    if (!std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }))
        return {};
    std::string_view rest = url.substr(separator + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (rest.empty()) return {};
    return scheme + "://" + Authority(scheme, rest);
}

bool FromAnotherOrigin(const Request& request)
{
    std::string sender = request.Header("origin");
    if (sender.empty()) sender = request.Header("referer");
    if (sender.empty()) return false;
    const std::string scheme = request.secure ? "https" : "http";
    const std::string own = request.host.empty() ? std::string() : scheme + "://" + Authority(scheme, request.host);
    const std::string origin = OriginOf(sender);
    // An origin that cannot be parsed, such as "null", counts as foreign. Any sender also counts
    // as foreign when the request names no host, since `own` is then empty and never matches.
    return origin.empty() || origin != own;
}

}  // namespace vs::http
