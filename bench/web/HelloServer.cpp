/*
 * Serves a fixed "Hello, world!" text over HTTP with Boost.Beast on a free loopback port, as a
 * baseline. The acceptor hands each accepted socket, on its own strand, to a session. The session
 * loops reading a request and writing the answer until an error or a closed connection ends the
 * chain. A session lives only through the shared pointer its pending handler holds. All of the
 * server's threads run one io_context; the destructor stops it before joining them.
 */
#include "HelloServer.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <thread>
#include <vector>

namespace vs::bench {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

namespace {

class THelloSession : public std::enable_shared_from_this<THelloSession> {
public:
    explicit THelloSession(tcp::socket&& socket) : stream_(std::move(socket)) {}
    void Run() { net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->Read(); }); }

private:
    void Read()
    {
        // The request is cleared before each read so that the next request on a kept-alive
        // connection does not merge with the last.
        request_ = {};
        http::async_read(stream_, buffer_, request_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            self->Write();
        });
    }
    void Write()
    {
        auto response = std::make_shared<http::response<http::string_body>>(http::status::ok, request_.version());
        response->set(http::field::content_type, "text/plain");
        response->keep_alive(request_.keep_alive());
        response->body() = "Hello, world!";
        response->prepare_payload();
        // The response is held in the handler until the write completes, since async_write keeps
        // only a reference to it.
        http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
            if (!ec) self->Read();
        });
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
};

}  // namespace

struct THelloServer::TImpl {
    // Port 0 lets the system choose a free port, which Port reads back.
    explicit TImpl(unsigned n) : io(static_cast<int>(n)), acceptor(io, {net::ip::make_address("127.0.0.1"), 0}) {}
    void Accept()
    {
        acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
            if (!ec) std::make_shared<THelloSession>(std::move(socket))->Run();
            // The next accept is armed after every result, failed or not, for as long as the
            // acceptor stays open.
            if (acceptor.is_open()) Accept();
        });
    }
    net::io_context io;
    tcp::acceptor acceptor;
    std::vector<std::thread> threads;
};

THelloServer::THelloServer(unsigned threads) : impl_(std::make_unique<TImpl>(threads))
{
    // The accept is queued before the threads start, so io.run has work and does not return at
    // once.
    impl_->Accept();
    for (unsigned i = 0; i < threads; ++i) impl_->threads.emplace_back([this] { impl_->io.run(); });
}

THelloServer::~THelloServer()
{
    impl_->io.stop();
    for (auto& thread : impl_->threads) thread.join();
}

unsigned short THelloServer::Port() const { return impl_->acceptor.local_endpoint().port(); }

}  // namespace vs::bench
