/*
 * Accepts sessions on a loopback port chosen by the kernel and opens a matching connection to the
 * real server for each one. A single thread then copies bytes both ways, using poll over a wake
 * pipe, the listener and every session's two sockets. LoseAnswerTo arms a text under the mutex.
 * The thread looks for that text in each chunk a client sends and marks the session that sent it;
 * that session's next chunk from the server is read, dropped, and both of its sockets are closed,
 * which sets lost_. Stop writes one byte to the wake pipe so the blocked poll returns, then joins
 * the thread, which closes what is left.
 */
#include "support/DatabaseRelay.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace vs::test {
namespace {

// The two sockets of one relayed session. loseAnswer marks a session whose next chunk from the
// server is thrown away instead of forwarded.
struct TPair {
    int client;
    int server;
    bool loseAnswer = false;
};

// Tries each resolved address in turn until one connects. It returns -1 when resolution fails or
// when no address connects.
int ConnectTo(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

// send may write only part of the data, so it loops until everything is sent. MSG_NOSIGNAL makes a
// peer that has closed return an error instead of raising SIGPIPE in the test process.
bool SendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

void Close(TPair& pair)
{
    close(pair.client);
    close(pair.server);
}

}  // namespace

DatabaseRelay::DatabaseRelay(const std::string& host, int port) : host_(host), serverPort_(port)
{
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address is zeroed, so the port is 0 and the kernel picks a free one; getsockname reads
    // it back. On any failure only the listener is closed before throwing.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe(wake_) != 0) {
        if (listener_ >= 0) close(listener_);
        throw std::runtime_error("the database relay could not listen");
    }
    port_ = ntohs(address.sin_port);
    // Started last, once every field that Serve reads has been set.
    thread_ = std::thread([this] { Serve(); });
}

DatabaseRelay::~DatabaseRelay()
{
    // Stop joins the thread before the pipe is closed, because the thread polls the pipe's read
    // end.
    Stop();
    close(wake_[0]);
    close(wake_[1]);
}

void DatabaseRelay::LoseAnswerTo(std::string text)
{
    std::lock_guard lock(mutex_);
    // Clears the earlier result, so AnswerLost reports only on this newly armed text.
    lost_ = false;
    armed_ = std::move(text);
}

void DatabaseRelay::Stop()
{
    // exchange lets only the first call write and join. The destructor's call after an explicit
    // Stop returns at once.
    if (stopping_.exchange(true)) return;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(wake_[1], &byte, 1);
    thread_.join();
}

void DatabaseRelay::Serve()
{
    std::vector<TPair> pairs;
    std::vector<char> buffer(1 << 16);
    while (!stopping_) {
        // Index 0 is the wake pipe and index 1 is the listener. Pair i uses 2+2i for its client
        // and 3+2i for its server, and the loop below relies on that layout.
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const TPair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        // A failed poll, such as one interrupted by a signal, simply starts the next round.
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        std::vector<TPair> open;
        // A new session goes into open, not pairs, so the indexes into fds stay aligned for this
        // round.
        if (fds[1].revents != 0) {
            const int client = accept(listener_, nullptr, nullptr);
            const int server = client >= 0 ? ConnectTo(host_, serverPort_) : -1;
            if (server >= 0)
                open.push_back({client, server});  // polled from the next round on
            else if (client >= 0)
                close(client);
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            TPair& p = pairs[i];
            const short fromClient = fds[2 + 2 * i].revents;
            const short fromServer = fds[3 + 2 * i].revents;
            bool alive = true;
            // The server side is read first. For a marked session, any answer, or a close, ends
            // the session instead of being forwarded.
            if (fromServer != 0) {
                const ssize_t n = recv(p.server, buffer.data(), buffer.size(), 0);
                if (p.loseAnswer) lost_ = true;
                alive = n > 0 && !p.loseAnswer && SendAll(p.client, buffer.data(), static_cast<std::size_t>(n));
            }
            if (alive && fromClient != 0) {
                const ssize_t n = recv(p.client, buffer.data(), buffer.size(), 0);
                alive = n > 0;
                if (alive) {
                    std::lock_guard lock(mutex_);
                    // The armed text is searched for in each chunk alone. Once found, it is
                    // disarmed, so only one session is marked.
                    if (armed_ && std::string_view(buffer.data(), static_cast<std::size_t>(n)).find(*armed_) !=
                                      std::string_view::npos) {
                        p.loseAnswer = true;
                        armed_.reset();
                    }
                }
                alive = alive && SendAll(p.server, buffer.data(), static_cast<std::size_t>(n));
            }
            if (alive)
                open.push_back(p);
            else
                Close(p);
        }
        // Closed sessions drop out here, and sessions accepted this round join the list.
        pairs = std::move(open);
    }
    for (TPair& p : pairs) Close(p);
    close(listener_);
}

}  // namespace vs::test
