#pragma once
// An HTTP/1.1 server on Boost.Beast: a listener, a fixed set of I/O threads that read
// and write, and a separate pool of worker threads that run the handler, so a handler
// that blocks (on the database, on a busy session) never stalls another connection.
// Every read has a deadline; headers and bodies have size limits; a request the server
// cannot read gets a 4xx answer before the connection closes, and an exception from
// the handler a 500. A request's header must be whole within `headerTimeout` of its
// first bytes, however slowly they trickle in. Connections past `maxConnections`
// (lowered to fit under the open-file limit, see FileLimit.h) get a 503 without reaching
// the handler, unless a connection waits idle for a request or for the rest of a
// request's header: the one that has waited longest is closed to make room (a request
// whose header has come is never closed for room). One
// client address holds at most `connectionsPerAddress` (see ConnectionLimits.h). When
// accept fails (out of descriptors) the server waits a moment before it tries again.
// A quick handler may answer a request on the I/O thread itself, so that files and
// refusals never queue behind workers that wait on the database.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/http/HttpTypes.h"

namespace vs::http {

using Handler = std::function<Response(const Request&)>;
// Answers on the I/O thread that read the request, without waiting for a worker, the
// requests it knows to be quick (files, refusals); nullopt hands the request to the
// workers. It must never block.
using QuickHandler = std::function<std::optional<Response>(const Request&)>;

struct ServerOptions {
    std::string address = "0.0.0.0";
    unsigned short port = 8888;  // 0: any free port
    unsigned ioThreads = 0;  // 0: IoThreadsFor the machine's cores
    unsigned workerThreads = 16;
    std::size_t headerLimit = 16 * 1024;
    std::size_t bodyLimit = 1024 * 1024;
    std::chrono::milliseconds readTimeout{30000};  // waiting for a request; its body after its header
    std::chrono::milliseconds headerTimeout{10000};  // a request's header, from its first bytes
    std::chrono::milliseconds writeTimeout{60000};
    // Reverse proxies whose X-Forwarded-For and X-Forwarded-Proto are believed.
    std::vector<std::string> trustedProxies;
    bool alwaysSecure = false;  // every client comes over TLS (terminated before us)
    std::size_t maxConnections = 10000;  // open at once
    // Open at once from one client address (an IPv6 client by its /64 network); behind a
    // trusted proxy, the forwarded client's requests in progress. 0: no limit.
    std::size_t connectionsPerAddress = 256;
};

// The I/O threads that suit a machine of `cores` cores (0: not known): half of them, at
// least two. The workers write most answers themselves, so the I/O threads mostly read,
// answer the quick requests and leave the rest of the cores to the workers and the database.
unsigned IoThreadsFor(unsigned cores);

class Server {
public:
    Server(ServerOptions options, Handler handler, QuickHandler quick = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and starts the threads; throws when the address cannot be bound.
    void Start();
    // Stops accepting and reading, drops the requests not yet begun, waits for those
    // running, and joins every thread; the connections close with the server.
    void Stop();
    unsigned short Port() const;

    // The connections open now, and of them those waiting for a request (kept alive or
    // not yet used) and those reading a request's header: the ones that may be closed to
    // make room. One taken to make room counts no more from then: its place is the newcomer's.
    struct ConnectionCounts {
        std::size_t open = 0;
        std::size_t idle = 0;
        std::size_t unfinished = 0;
        bool operator==(const ConnectionCounts&) const = default;
    };
    ConnectionCounts Connections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vs::http
