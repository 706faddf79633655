// The origin a URL or an Origin header names.
#include <gtest/gtest.h>

#include "platform/web/http/RequestOrigin.h"

using namespace vs::http;

// Each case pairs an input with what OriginOf should give: scheme and host lowercased, path, query
// and fragment dropped, and the port kept unless it is the scheme's default, so https on port 80
// keeps ":80".
TEST(RequestOrigin, AnOriginIsSchemeAndHostInLowerCaseWithoutTheDefaultPort)
{
    const struct {
        const char* url;
        const char* origin;
    } cases[] = {
        {"http://127.0.0.1:8888", "http://127.0.0.1:8888"},
        {"HTTPS://App.Example.com:443/a/b?c#d", "https://app.example.com"},
        {"http://app.example.com:80/", "http://app.example.com"},
        {"https://app.example.com:80", "https://app.example.com:80"},
        {"http://[::1]:8888/x", "http://[::1]:8888"},
        {"http://[::1]/x", "http://[::1]"},
        {"null", ""},
        {"/relativo", ""},
        {"http:///x", ""},
    };
    // "null", a relative path and an empty host all give the empty string.
    for (const auto& c : cases) EXPECT_EQ(OriginOf(c.url), c.origin) << c.url;
}
