#include "HttpTestClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace vs::test {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = net::ip::tcp;

namespace {

THttpResult ReadResult(tcp::socket& socket, bool head)
{
    beast::flat_buffer buffer;
    bhttp::response_parser<bhttp::string_body> parser;
    parser.body_limit(64 * 1024 * 1024);
    parser.skip(head);
    beast::error_code ec;
    bhttp::read(socket, buffer, parser, ec);
    THttpResult result;
    if (ec) return result;
    const auto& message = parser.get();
    result.status = message.result_int();
    for (const auto& field : message) {
        std::string name(field.name_string());
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        result.headers[name] = std::string(field.value());
    }
    result.body = message.body();
    return result;
}

THttpResult Send(unsigned short port, bhttp::verb verb, const std::string& target, const std::string& body,
                 const std::string& contentType)
{
    net::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    bhttp::request<bhttp::string_body> request{verb, target, 11};
    request.set(bhttp::field::host, "127.0.0.1");
    if (verb == bhttp::verb::post) {
        request.set(bhttp::field::content_type, contentType);
        request.body() = body;
    }
    request.prepare_payload();
    bhttp::write(socket, request);
    return ReadResult(socket, verb == bhttp::verb::head);
}

}  // namespace

std::string THttpResult::Header(const std::string& name) const
{
    auto it = headers.find(name);
    return it == headers.end() ? std::string{} : it->second;
}

THttpResult HttpGet(unsigned short port, const std::string& target) { return Send(port, bhttp::verb::get, target, {}, {}); }
THttpResult HttpHead(unsigned short port, const std::string& target) { return Send(port, bhttp::verb::head, target, {}, {}); }
THttpResult HttpPost(unsigned short port, const std::string& target, const std::string& body, const std::string& contentType)
{
    return Send(port, bhttp::verb::post, target, body, contentType);
}

THttpResult HttpRaw(unsigned short port, const std::string& raw)
{
    net::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    beast::error_code ec;
    net::write(socket, net::buffer(raw), ec);
    return ReadResult(socket, false);
}

std::vector<unsigned> HttpRawAll(unsigned short port, const std::string& raw)
{
    net::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    net::write(socket, net::buffer(raw));
    std::vector<unsigned> statuses;
    beast::flat_buffer buffer;
    while (true) {
        bhttp::response<bhttp::string_body> response;
        beast::error_code ec;
        bhttp::read(socket, buffer, response, ec);
        if (ec) return statuses;
        statuses.push_back(response.result_int());
    }
}

}  // namespace vs::test
