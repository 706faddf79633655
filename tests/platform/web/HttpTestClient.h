#pragma once
// A blocking HTTP/1.1 client for the tests: one connection per request, or raw bytes
// for requests a browser would never send. Like a browser, it keeps the cookies that
// the server sets (in a jar: a shared one unless the call names another, so a second
// jar is a second browser) and sends back those whose path the address falls under.
// `from`: the local address to connect from (any of 127.0.0.0/8); empty: any.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/FormEncode.h"

namespace vs::test {

struct THttpResult {
    unsigned status = 0;
    std::map<std::string, std::string> headers;  // names in lower case; the last of repeated ones
    std::vector<std::string> setCookies;         // every Set-Cookie value, in order
    std::string body;
    std::string Header(const std::string& name) const;
};

class TCookieJar {
public:
    // Keeps (or with Max-Age=0 drops) the cookie of one Set-Cookie value.
    void Store(const std::string& setCookie);
    // The Cookie header for `path`: every cookie whose path it falls under; empty if none.
    std::string HeaderFor(const std::string& path) const;
    void Clear();

private:
    struct TCookie {
        std::string name, value, path;
    };
    mutable std::mutex mutex_;
    std::vector<TCookie> cookies_;
};

// The jar the calls use when they name none.
TCookieJar& SharedCookieJar();

THttpResult HttpGet(unsigned short port, const std::string& target, TCookieJar& jar = SharedCookieJar(),
                    const std::string& from = "");
THttpResult HttpHead(unsigned short port, const std::string& target, TCookieJar& jar = SharedCookieJar());
THttpResult HttpPost(unsigned short port, const std::string& target, const std::string& body,
                     const std::string& contentType = "application/x-www-form-urlencoded",
                     TCookieJar& jar = SharedCookieJar(), const std::string& from = "");
// Sends `raw` as it is and reads one response (status 0 when the server closed first).
THttpResult HttpRaw(unsigned short port, const std::string& raw);
// Sends `raw` (several requests) on one connection and reads every response until the
// server closes it; their statuses in order.
std::vector<unsigned> HttpRawAll(unsigned short port, const std::string& raw);

// One open connection for step-by-step exchanges (an interim answer, a held connection).
class TRawConnection {
public:
    // `from`: the local address to connect from (any of 127.0.0.0/8); empty: any.
    explicit TRawConnection(unsigned short port, const std::string& from = "");
    ~TRawConnection();
    TRawConnection(const TRawConnection&) = delete;
    TRawConnection& operator=(const TRawConnection&) = delete;

    void Send(const std::string& raw);
    // Reads one response (an interim 1xx one included); status 0 when the server closed.
    THttpResult Read();
    // Whether the server has closed the connection (nothing more to read), without waiting.
    bool Closed();

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace vs::test
