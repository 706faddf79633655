// Who sent a request: the peer, or the client a trusted proxy names.
#include <gtest/gtest.h>

#include "platform/web/http/ClientAddress.h"

using namespace vs::http;

namespace {

Request WithHeaders(std::vector<std::pair<std::string, std::string>> headers)
{
    Request request;
    request.headers = std::move(headers);
    return request;
}

}  // namespace

TEST(ClientAddress, OnlyATrustedProxyNamesTheClientAndTheScheme)
{
    const std::vector<std::string> proxies{"10.0.0.2", "10.0.0.3"};
    const struct {
        std::string peer, forwardedFor, forwardedProto;
        std::string client;
        bool secure;
    } cases[] = {
        {"192.0.2.7", "", "", "192.0.2.7", false},
        {"192.0.2.7", "198.51.100.1", "https", "192.0.2.7", false},  // not a proxy: headers ignored
        {"::ffff:192.0.2.7", "", "", "192.0.2.7", false},
        {"10.0.0.2", "", "", "10.0.0.2", false},
        {"10.0.0.2", "198.51.100.1", "https", "198.51.100.1", true},
        {"10.0.0.2", "198.51.100.1", "HTTP", "198.51.100.1", false},
        // The client may write anything on the left: the right-most untrusted hop counts.
        {"10.0.0.2", "1.1.1.1, 198.51.100.1, 10.0.0.3", "http, https", "198.51.100.1", true},
        {"10.0.0.2", "10.0.0.3", "", "10.0.0.3", false},
        {"10.0.0.2", "não é endereço, 10.0.0.3", "", "10.0.0.3", false},
    };
    for (const auto& c : cases) {
        Request request = WithHeaders({{"x-forwarded-for", c.forwardedFor}, {"x-forwarded-proto", c.forwardedProto}});
        IdentifyClient(request, c.peer, proxies, false);
        EXPECT_EQ(request.clientAddress, c.client) << c.peer << " / " << c.forwardedFor;
        EXPECT_EQ(request.secure, c.secure) << c.peer << " / " << c.forwardedProto;
    }

    Request request;
    IdentifyClient(request, "192.0.2.7", {}, true);
    EXPECT_TRUE(request.secure);
    EXPECT_EQ(CanonicalAddress("2001:DB8::1"), "2001:db8::1");
    EXPECT_EQ(CanonicalAddress("localhost"), "");
}

// Proxies write a hop with a port, in brackets or quotes, or IPv4 as IPv6: each names the
// client its address names. A hop that names no address counts as the proxy itself, so no
// spelling makes a client of its own (with its own sign-in and connection counts).
TEST(ClientAddress, AForwardedHopIsReadAsTheAddressItNames)
{
    const struct {
        std::string forwardedFor, client;
    } cases[] = {
        {"10.50.0.1", "10.50.0.1"},
        {"10.50.0.1:1234", "10.50.0.1"},
        {"\"10.50.0.1\"", "10.50.0.1"},
        {"\"10.50.0.1:1234\"", "10.50.0.1"},
        {"::ffff:10.50.0.1", "10.50.0.1"},
        {"[::ffff:10.50.0.1]", "10.50.0.1"},
        {"[::ffff:10.50.0.1]:443", "10.50.0.1"},
        {"\"[::ffff:10.50.0.1]:80\"", "10.50.0.1"},
        {"[::1]:80", "::1"},
        {"[2001:DB8::1]", "2001:db8::1"},
        {"198.51.100.1, 10.0.0.3:8080", "198.51.100.1"},  // a trusted hop with a port is passed over
        // None of these names an address: the proxy's own stands.
        {"010.050.000.001", "10.0.0.2"},
        {"10.50.0.1:", "10.0.0.2"},
        {"10.50.0.1:65536", "10.0.0.2"},
        {"10.50.0.1:http", "10.0.0.2"},
        {"[10.50.0.1]", "10.0.0.2"},
        {"[::1", "10.0.0.2"},
        {"[::1]80", "10.0.0.2"},
        {"\"10.50.0.1", "10.0.0.2"},
        {"fe80::1%eth0", "10.0.0.2"},
        {"unknown", "10.0.0.2"},
        {"10.50.0.1, ", "10.0.0.2"},
    };
    for (const auto& c : cases) {
        Request request = WithHeaders({{"x-forwarded-for", c.forwardedFor}});
        IdentifyClient(request, "10.0.0.2", {"10.0.0.2", "10.0.0.3"}, false);
        EXPECT_EQ(request.clientAddress, c.client) << c.forwardedFor;
    }
}

TEST(ClientAddress, TheHostIsTheRequestsOrATrustedProxysForwardedOne)
{
    const struct {
        std::string peer, forwardedHost, host;
    } cases[] = {
        {"192.0.2.7", "", "app:8888"},
        {"192.0.2.7", "outro.example", "app:8888"},  // not a proxy: ignored
        {"10.0.0.2", "", "app:8888"},
        {"10.0.0.2", "cliente.example, app.example.com", "app.example.com"},
    };
    for (const auto& c : cases) {
        Request request = WithHeaders({{"host", "app:8888"}, {"x-forwarded-host", c.forwardedHost}});
        IdentifyClient(request, c.peer, {"10.0.0.2"}, false);
        EXPECT_EQ(request.host, c.host) << c.peer << " / " << c.forwardedHost;
    }
}
