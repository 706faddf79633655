#pragma once
// The request and response that cross the seam between the HTTP server and the
// application: plain values, no socket. A response either holds its body, or lists the
// pieces its body is made of (sent one after the other in one write, none of them copied),
// or names a file that the server streams.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vs::http {

struct Request {
    std::string method;  // "GET", "POST", ...
    std::string target;  // as sent: path and query, still percent-encoded
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;
    bool keepAlive = true;
    std::string clientAddress;  // the client's IP address (see ClientAddress.h)
    bool secure = false;        // the client reached the server over TLS
    std::string host;           // the host (and port) the client addressed: Host, or a trusted proxy's X-Forwarded-Host

    // The value of the first header named `lowerName`; empty when absent.
    std::string Header(const std::string& lowerName) const;
    // The values of every cookie named `name` that the request carries.
    std::vector<std::string> Cookies(const std::string& name) const;
};

// Bytes of a body that the response shares instead of holding a copy: they stay as they
// are for as long as `owner` lives.
struct SharedBytes {
    std::shared_ptr<const void> owner;
    std::string_view bytes;
};

// The length of a body made of `pieces`.
std::size_t SizeOf(const std::vector<SharedBytes>& pieces);

struct Response {
    unsigned status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::vector<SharedBytes> pieces;  // when not empty, the body is these, in order, and not `body`
    std::filesystem::path file;  // when set, the body is this file's content
    std::uint64_t fileSize = 0;
    bool headOnly = false;       // HEAD: headers (with the body's length) but no body

    // Replaces the header of that name (or adds it).
    void SetHeader(const std::string& name, const std::string& value);
    // Adds one more header of that name (Set-Cookie).
    void AddHeader(const std::string& name, const std::string& value) { headers.emplace_back(name, value); }
    std::string Header(const std::string& name) const;
    // The body's length and the body as one text, whichever way it is held.
    std::size_t BodySize() const;
    std::string BodyText() const;
};

// A response with a text body (taken over, not copied).
Response TextResponse(unsigned status, std::string text,
                      const std::string& contentType = "text/plain; charset=utf-8");
// A response whose body is `pieces`, in order.
Response PiecesResponse(unsigned status, std::vector<SharedBytes> pieces, const std::string& contentType);
// A small HTML error page in Portuguese, the language of the pages: the status code and
// its name as title, `message` (escaped) as text.
Response ErrorPage(unsigned status, const std::string& message);
inline constexpr const char* kFileNotFound = "O arquivo não foi encontrado.";
Response Redirect(unsigned status, const std::string& location);

}  // namespace vs::http
