#include "platform/web/http/ClientAddress.h"

#include <algorithm>
#include <string_view>
#include <boost/asio/ip/address.hpp>

namespace vs::http {

namespace {

std::vector<std::string> CommaList(const std::string& text)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        items.push_back(std::move(item));
        start = end + 1;
    }
    return items;
}

bool Lists(const std::vector<std::string>& addresses, const std::string& address)
{
    return std::find(addresses.begin(), addresses.end(), address) != addresses.end();
}

bool IsPort(std::string_view text)
{
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::stoul(std::string(text)) <= 65535;
}

// The address part of a hop as proxies write it: "10.0.0.1", "10.0.0.1:1234", "[2001:db8::1]",
// "[2001:db8::1]:80", any of them in double quotes; empty when it is none of these. An IPv6
// address without brackets is taken whole (its last group is no port).
std::string_view HopHost(std::string_view hop)
{
    if (hop.size() >= 2 && hop.front() == '"' && hop.back() == '"') hop = hop.substr(1, hop.size() - 2);
    if (!hop.empty() && hop.front() == '[') {
        const auto close = hop.find(']');
        if (close == std::string_view::npos) return {};
        const std::string_view rest = hop.substr(close + 1);
        if (!rest.empty() && (rest.front() != ':' || !IsPort(rest.substr(1)))) return {};
        const std::string_view host = hop.substr(1, close - 1);
        return host.find(':') == std::string_view::npos ? std::string_view() : host;  // brackets hold IPv6 only
    }
    const auto colon = hop.find(':');
    if (colon != std::string_view::npos && hop.find(':', colon + 1) == std::string_view::npos)
        return IsPort(hop.substr(colon + 1)) ? hop.substr(0, colon) : std::string_view();
    return hop;
}

// The client a hop names, canonical; empty when it names none. A zone ("%eth0") is refused:
// it would make one client into as many as there are spellings of it.
std::string HopAddress(const std::string& hop)
{
    const std::string_view host = HopHost(hop);
    if (host.empty() || host.find('%') != std::string_view::npos) return {};
    return CanonicalAddress(std::string(host));
}

}  // namespace

std::string CanonicalAddress(const std::string& text)
{
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(text, ec);
    if (ec) return {};
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

std::string ClientKey(const std::string& address)
{
    boost::system::error_code ec;
    const auto parsed = boost::asio::ip::make_address(address, ec);
    if (ec || !parsed.is_v6()) return address;
    const auto v6 = parsed.to_v6();
    if (v6.is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
    auto bytes = v6.to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

void IdentifyClient(Request& request, const std::string& peerAddress, const std::vector<std::string>& trustedProxies,
                    bool alwaysSecure)
{
    request.clientAddress = CanonicalAddress(peerAddress);
    request.secure = alwaysSecure;
    request.host = request.Header("host");
    if (!Lists(trustedProxies, request.clientAddress)) return;

    const auto protos = CommaList(request.Header("x-forwarded-proto"));
    std::string proto = protos.back();
    std::transform(proto.begin(), proto.end(), proto.begin(), [](unsigned char c) { return std::tolower(c); });
    request.secure = request.secure || proto == "https";
    if (const auto hosts = CommaList(request.Header("x-forwarded-host")); !hosts.back().empty())
        request.host = hosts.back();

    const std::string forwarded = request.Header("x-forwarded-for");
    if (forwarded.empty()) return;
    const auto hops = CommaList(forwarded);
    for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
        const std::string address = HopAddress(*hop);
        if (address.empty()) return;  // a hop we cannot read: the last trusted one stands
        request.clientAddress = address;
        if (!Lists(trustedProxies, address)) return;
    }
}

}  // namespace vs::http
