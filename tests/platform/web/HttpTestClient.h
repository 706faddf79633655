#pragma once
// A blocking HTTP/1.1 client for the tests: one connection per request, or raw bytes
// for requests a browser would never send.

#include <map>
#include <string>
#include <vector>

#include "tests/support/FormEncode.h"

namespace vs::test {

struct THttpResult {
    unsigned status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string Header(const std::string& name) const;
};

THttpResult HttpGet(unsigned short port, const std::string& target);
THttpResult HttpHead(unsigned short port, const std::string& target);
THttpResult HttpPost(unsigned short port, const std::string& target, const std::string& body,
                     const std::string& contentType = "application/x-www-form-urlencoded");
// Sends `raw` as it is and reads one response (status 0 when the server closed first).
THttpResult HttpRaw(unsigned short port, const std::string& raw);
// Sends `raw` (several requests) on one connection and reads every response until the
// server closes it; their statuses in order.
std::vector<unsigned> HttpRawAll(unsigned short port, const std::string& raw);

}  // namespace vs::test
