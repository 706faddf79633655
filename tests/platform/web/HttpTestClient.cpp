/*
 * Implements the test HTTP client declared in the header on top of Boost.Beast and Asio. Each
 * HttpGet, HttpHead or HttpPost call goes through Send: it opens a new loopback connection,
 * attaches the jar's matching cookies, writes one request, parses one response with ReadResult and
 * stores any Set-Cookie values back in the jar. TRawConnection keeps one socket and one read
 * buffer alive across calls, so raw bytes can be sent and responses read one at a time. Each read
 * error, including the server closing the socket, comes back as a result with status 0.
 */
#include "HttpTestClient.h"

#include <sys/socket.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>

namespace vs::test {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = net::ip::tcp;

namespace {

std::string Trim(std::string text)
{
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Connects to the server on 127.0.0.1, from the local address `from` when given.
void Connect(tcp::socket& socket, unsigned short port, const std::string& from)
{
    // Binding to port 0 lets the system pick a free local port on the chosen address. Without
    // `from`, connect opens the socket by itself.
    if (!from.empty()) {
        socket.open(tcp::v4());
        socket.bind(tcp::endpoint(net::ip::make_address(from), 0));
    }
    socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
}

// The caller's buffer is used so that bytes read past this response (a pipelined next one) stay
// there for the next call on the same connection.
THttpResult ReadResult(tcp::socket& socket, beast::flat_buffer& buffer, bool head)
{
    bhttp::response_parser<bhttp::string_body> parser;
    // Responses with bodies over 64 MiB fail to parse and give status 0.
    parser.body_limit(64 * 1024 * 1024);
    // A HEAD response carries Content-Length but no body, so the parser must be told not to wait
    // for one.
    parser.skip(head);
    beast::error_code ec;
    bhttp::read(socket, buffer, parser, ec);
    THttpResult result;
    if (ec) return result;
    const auto& message = parser.get();
    result.status = message.result_int();
    for (const auto& field : message) {
        const std::string name = Lower(std::string(field.name_string()));
        // Plain assignment means a repeated header keeps its last value, while setCookies below
        // keeps all of them.
        result.headers[name] = std::string(field.value());
        if (name == "set-cookie") result.setCookies.emplace_back(field.value());
    }
    result.body = message.body();
    return result;
}

THttpResult Send(unsigned short port, bhttp::verb verb, const std::string& target, const std::string& body,
                 const std::string& contentType, TCookieJar& jar, const std::string& from = "")
{
    net::io_context io;
    tcp::socket socket(io);
    Connect(socket, port, from);
    bhttp::request<bhttp::string_body> request{verb, target, 11};
    request.set(bhttp::field::host, "127.0.0.1");
    // Cookies are matched on the path alone: "/a?x=1" is matched as "/a".
    const std::string cookies = jar.HeaderFor(target.substr(0, target.find('?')));
    if (!cookies.empty()) request.set(bhttp::field::cookie, cookies);
    if (verb == bhttp::verb::post) {
        request.set(bhttp::field::content_type, contentType);
        request.body() = body;
    }
    // Sets Content-Length from the body, or leaves the body out for GET and HEAD.
    request.prepare_payload();
    bhttp::write(socket, request);
    beast::flat_buffer buffer;
    THttpResult result = ReadResult(socket, buffer, verb == bhttp::verb::head);
    for (const auto& setCookie : result.setCookies) jar.Store(setCookie);
    return result;
}

}  // namespace

std::string THttpResult::Header(const std::string& name) const
{
    auto it = headers.find(name);
    return it == headers.end() ? std::string{} : it->second;
}

void TCookieJar::Store(const std::string& setCookie)
{
    TCookie cookie;
    bool drop = false;
    size_t start = 0;
    // Splits on ';'. For "a=1; Path=/x" the parts are "a=1" (name and value) and "Path=/x", then
    // start becomes 13, past the length 12, and the loop ends. A trailing ';' only adds an empty
    // part.
    for (bool first = true; start <= setCookie.size(); first = false) {
        size_t end = setCookie.find(';', start);
        if (end == std::string::npos) end = setCookie.size();
        const std::string part = Trim(setCookie.substr(start, end - start));
        const size_t equals = part.find('=');
        const std::string name = Trim(part.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : Trim(part.substr(equals + 1));
        if (first) {
            cookie.name = name;
            cookie.value = value;
        } else if (Lower(name) == "path") {
            cookie.path = value;
        } else if (Lower(name) == "max-age" && value == "0") {
            drop = true;
        }
        start = end + 1;
    }
    // A cookie counts as the same as an earlier one when both name and path match. That earlier
    // one is removed first, so setting it again replaces its value, and Max-Age=0 just removes it.
    if (cookie.path.empty()) cookie.path = "/";
    std::lock_guard lock(mutex_);
    std::erase_if(cookies_, [&](const TCookie& c) { return c.name == cookie.name && c.path == cookie.path; });
    if (!drop) cookies_.push_back(cookie);
}

std::string TCookieJar::HeaderFor(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    std::string header;
    for (const auto& cookie : cookies_) {
        // A plain string-prefix test: cookie path "/a" matches "/a", "/a/b" and "/ab" alike.
        // Cookies come out in the order they were stored.
        if (path.compare(0, cookie.path.size(), cookie.path) != 0) continue;
        header += (header.empty() ? "" : "; ") + cookie.name + "=" + cookie.value;
    }
    return header;
}

void TCookieJar::Clear()
{
    std::lock_guard lock(mutex_);
    cookies_.clear();
}

TCookieJar& SharedCookieJar()
{
    // Created on first use and kept for the whole test run, so cookies carry over between tests
    // until Clear is called.
    static TCookieJar jar;
    return jar;
}

THttpResult HttpGet(unsigned short port, const std::string& target, TCookieJar& jar, const std::string& from)
{
    return Send(port, bhttp::verb::get, target, {}, {}, jar, from);
}
THttpResult HttpHead(unsigned short port, const std::string& target, TCookieJar& jar)
{
    return Send(port, bhttp::verb::head, target, {}, {}, jar);
}
THttpResult HttpPost(unsigned short port, const std::string& target, const std::string& body,
                     const std::string& contentType, TCookieJar& jar, const std::string& from)
{
    return Send(port, bhttp::verb::post, target, body, contentType, jar, from);
}

THttpResult HttpRaw(unsigned short port, const std::string& raw)
{
    TRawConnection connection(port);
    connection.Send(raw);
    return connection.Read();
}

std::vector<unsigned> HttpRawAll(unsigned short port, const std::string& raw)
{
    TRawConnection connection(port);
    connection.Send(raw);
    std::vector<unsigned> statuses;
    while (true) {
        const THttpResult result = connection.Read();
        // Status 0 means the read failed, which here marks the server closing the connection.
        if (result.status == 0) return statuses;
        statuses.push_back(result.status);
    }
}

struct TRawConnection::TImpl {
    net::io_context io;
    tcp::socket socket{io};
    beast::flat_buffer buffer;
};

TRawConnection::TRawConnection(unsigned short port, const std::string& from) : impl_(std::make_unique<TImpl>())
{
    Connect(impl_->socket, port, from);
}

TRawConnection::~TRawConnection() = default;

void TRawConnection::Send(const std::string& raw)
{
    beast::error_code ec;
    // Write errors are discarded. A connection the server already closed shows up as status 0 on
    // the next Read instead.
    net::write(impl_->socket, net::buffer(raw), ec);
}

THttpResult TRawConnection::Read() { return ReadResult(impl_->socket, impl_->buffer, false); }

bool TRawConnection::Closed()
{
    char byte = 0;
    // Peeks at one byte without blocking. A result of 0 is an orderly close, and EAGAIN or
    // EWOULDBLOCK means open with nothing pending. Any other error counts as closed, and a pending
    // byte as open.
    const auto peeked = ::recv(impl_->socket.native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

}  // namespace vs::test
