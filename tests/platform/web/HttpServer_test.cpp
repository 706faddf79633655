// The HTTP server: answers written by the workers, its I/O threads, and under pressure its
// cap on connections, the connections of one client, idle connections and slow headers that
// make room, the header deadline, a low open-file limit and a run out of descriptors.
#include "platform/web/http/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "HttpTestClient.h"
#include "platform/web/WebLog.h"
#include "platform/web/http/FileLimit.h"

using namespace vs;
using namespace vs::test;
using namespace std::chrono_literals;

namespace {

// The web layer's log lines while it lives.
class TLogLines {
public:
    TLogLines()
    {
        SetWebLogSink([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~TLogLines() { SetWebLogSink({}); }

    std::vector<std::string> Containing(const std::string& text) const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> found;
        for (const auto& line : lines_)
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

http::Response Ok(const http::Request&) { return http::TextResponse(200, "ok"); }

// A server on a free port of 127.0.0.1; `adjust` changes its options first.
std::unique_ptr<http::Server> StartServer(const std::function<void(http::ServerOptions&)>& adjust, http::Handler handler = Ok)
{
    http::ServerOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    options.workerThreads = 4;
    adjust(options);
    auto server = std::make_unique<http::Server>(options, std::move(handler));
    server->Start();
    return server;
}

const std::string kGet = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// The bare test server in a child process started by a shell command (`setup`, such as a
// lower limit); its standard error goes to a file. It stops when the object goes.
class TChildServer {
public:
    explicit TChildServer(const std::string& setup)
    {
        int input[2], output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        const std::string command = setup + " && exec '" VS_LIMIT_SERVER "' 2>'" + log_ + "'";
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        if (posix_spawn(&pid_, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        stdin_ = input[1];
        FILE* out = ::fdopen(output[0], "r");
        char line[32] = {};
        if (std::fgets(line, sizeof line, out) != nullptr) port_ = static_cast<unsigned short>(std::atoi(line));
        std::fclose(out);
    }
    ~TChildServer()
    {
        ::close(stdin_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        std::remove(log_.c_str());
    }

    unsigned short Port() const { return port_; }
    std::string Log() const
    {
        std::ifstream file(log_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::string log_ = ::testing::TempDir() + "limit-server-" + std::to_string(::getpid()) + ".log";
    pid_t pid_ = 0;
    int stdin_ = -1;
    unsigned short port_ = 0;
};

}  // namespace

TEST(FileLimitTest, TheCapLeavesRoomForFilesAndTheRestOfTheProcess)
{
    const struct {
        std::size_t wanted, openFiles, cap;
    } cases[] = {
        {10000, 1048576, 10000},  // room enough: as wanted
        {10000, 20000, 9840},     // (20000 - 256 kept at most - 64 refusals) / 2
        {10000, 1024, 416},       // (1024 - 128 kept - 64 refusals) / 2
        {10000, 256, 88},         // (256 - 64 kept - 16 refusals) / 2
        {10000, 64, 22},          // (64 - 16 kept - 4 refusals) / 2
        {100, 1024, 100},
        {10000, 8, 1},            // a tiny limit still serves one
    };
    for (const auto& c : cases) EXPECT_EQ(http::ConnectionCap(c.wanted, c.openFiles), c.cap) << c.wanted << " " << c.openFiles;
}

// Started under a low open-file limit, the server still holds many idle connections
// and serves one more, and logs the cap it took.
TEST(FileLimitTest, UnderALowLimitTheServerStillServesManyConnections)
{
    const TChildServer child("ulimit -n 256");
    ASSERT_NE(child.Port(), 0) << child.Log();
    std::vector<std::unique_ptr<TRawConnection>> held;
    for (int i = 0; i < 60; ++i) {
        held.push_back(std::make_unique<TRawConnection>(child.Port()));
        held.back()->Send(kGet);
        ASSERT_EQ(held.back()->Read().status, 200u) << "connection " << i;
    }
    EXPECT_EQ(HttpGet(child.Port(), "/").status, 200u);
    EXPECT_NE(child.Log().find("http: at most 88 connections at once, under the open-file limit of 256"), std::string::npos)
        << child.Log();
}

// Under a low open-file limit, slow headers from many addresses take every slot again and
// again, and a new client is still served: the connection longest on an unfinished header
// makes room for it.
TEST(FileLimitTest, UnderALowLimitSlowHeadersFromManyAddressesLeaveRoomForANewClient)
{
    const TChildServer child("ulimit -n 256");  // 88 connections
    ASSERT_NE(child.Port(), 0) << child.Log();
    std::vector<std::unique_ptr<TRawConnection>> slow;
    for (int i = 0; i < 120; ++i) {
        slow.push_back(std::make_unique<TRawConnection>(child.Port(), "127.0.0." + std::to_string(10 + i % 10)));
        slow.back()->Send("GET /vsweb.js HTTP/1.1\r\nHost: 127.0.0.1\r\n");  // and nothing more
    }
    // Such a burst may outrun the closing of the connections that make room for it: the
    // newcomer comes once the server has closed those (none more for 100 ms).
    long closed = 0;
    for (int i = 0, still = 0; i < 500 && still < 5; ++i, std::this_thread::sleep_for(20ms)) {
        const long now = std::count_if(slow.begin(), slow.end(), [](auto& c) { return c->Closed(); });
        still = now > 0 && now == closed ? still + 1 : 0;
        closed = now;
    }
    EXPECT_EQ(HttpGet(child.Port(), "/").status, 200u) << child.Log();
}

TEST(FileLimitTest, TheSoftLimitIsRaisedToTheHardOne)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max <= 512) GTEST_SKIP() << "hard limit too low to lower";
    rlimit lowered = saved;
    lowered.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    EXPECT_EQ(http::RaiseOpenFileLimit(), saved.rlim_max == RLIM_INFINITY ? SIZE_MAX : saved.rlim_max);
    EXPECT_EQ(http::OpenFileLimit(), http::RaiseOpenFileLimit());
    setrlimit(RLIMIT_NOFILE, &saved);
}

TEST(HttpServerTest, IoThreadsFollowTheCores)
{
    const struct {
        unsigned cores, threads;
    } cases[] = {{0, 2}, {1, 2}, {4, 2}, {5, 2}, {8, 4}, {64, 32}};
    for (const auto& c : cases) EXPECT_EQ(http::IoThreadsFor(c.cores), c.threads) << c.cores;
}

// A worker writes what the socket takes itself; an answer too
// large for the socket's buffers (the client reads late) goes on from an I/O thread.
// Either way the answers come whole, in order, and the connection reads on.
TEST(HttpServerTest, WorkersAnswersComeWholeAndInOrderOnOneConnection)
{
    const auto big = std::make_shared<const std::string>([] {
        std::string text(32 << 20, ' ');
        for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);
        return text;
    }());
    // An answer made of pieces: two stretches of the large text around a short one.
    const std::size_t cut = 10 << 20;
    const std::string joined = big->substr(0, cut) + "<cut>" + big->substr(cut);
    const auto pieces = [&big, cut](bool headOnly) {
        http::Response response = http::PiecesResponse(
            200,
            {{big, std::string_view(*big).substr(0, cut)},
             {std::make_shared<const std::string>("<cut>"), "<cut>"},
             {big, std::string_view(*big).substr(cut)}},
            "text/html; charset=utf-8");
        response.headOnly = headOnly;
        return response;
    };
    auto server = StartServer([](http::ServerOptions& o) { o.maxConnections = 10; }, [&](const http::Request& request) {
        if (request.target == "/pieces") return pieces(request.method == "HEAD");
        return http::TextResponse(200, request.target == "/big" ? *big : "ok " + request.target);
    });
    TRawConnection connection(server->Port());
    const auto get = [](const std::string& target, const char* extra = "") {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
    };
    connection.Send(get("/a") + get("/big") + get("/pieces") + get("/c"));  // pipelined
    std::this_thread::sleep_for(200ms);                                        // the big answer fills the socket
    EXPECT_EQ(connection.Read().body, "ok /a");
    const auto large = connection.Read();
    EXPECT_EQ(large.status, 200u);
    EXPECT_TRUE(large.body == *big) << "a large answer came in " << large.body.size() << " bytes";
    const auto inPieces = connection.Read();
    EXPECT_EQ(inPieces.Header("content-length"), std::to_string(joined.size()));
    EXPECT_EQ(inPieces.Header("content-type"), "text/html; charset=utf-8");
    EXPECT_EQ(inPieces.Header("x-frame-options"), "DENY");
    EXPECT_TRUE(inPieces.body == joined) << "an answer in pieces came in " << inPieces.body.size() << " bytes";
    EXPECT_EQ(connection.Read().body, "ok /c");
    for (const char* target : {"/d", "/e"}) {
        connection.Send(get(target));
        EXPECT_EQ(connection.Read().body, std::string("ok ") + target);
    }
    connection.Send(get("/f", "Connection: close\r\n"));
    EXPECT_EQ(connection.Read().body, "ok /f");
    EXPECT_EQ(connection.Read().status, 0u) << "closed after the answer";

    const auto head = HttpHead(server->Port(), "/pieces");
    EXPECT_EQ(head.status, 200u);
    EXPECT_EQ(head.Header("content-length"), std::to_string(joined.size()));
    EXPECT_EQ(head.body, "");
}

// Out of descriptors, accept fails for as long as a connection waits: the server pauses
// between tries and reports once a second, then serves the connection once it can.
TEST(HttpServerTest, AcceptOutOfDescriptorsPausesReportsOnceASecondAndRecovers)
{
    const TLogLines log;
    auto server = StartServer([](http::ServerOptions& o) { o.maxConnections = 100; });
    // One connection served and closed first, so that every thread has started and
    // every step of a connection has run once: under the sanitizers a first run checks
    // types with a pipe, which needs descriptors.
    ASSERT_EQ(HttpRaw(server->Port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n").status, 200u);
    WebLog("test: the log is written once too");
    std::this_thread::sleep_for(200ms);
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    timeval wait{5, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit full = saved;
    full.rlim_cur = static_cast<rlim_t>(lowestFree);  // no descriptor left to open
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &full), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server->Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int connected = ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    std::this_thread::sleep_for(1500ms);
    setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_EQ(connected, 0);

    const auto reports = log.Containing("accept");
    ASSERT_GE(reports.size(), 1u);
    EXPECT_LE(reports.size(), 2u) << "at most once a second";
    std::smatch times;
    for (const auto& report : reports) {
        ASSERT_TRUE(std::regex_search(report, times, std::regex("failed (\\d+) time"))) << report;
        EXPECT_LE(std::stoi(times[1].str()), 20) << "a try every 100 ms, not a spin: " << report;
    }

    ASSERT_EQ(::send(client, kGet.data(), kGet.size(), 0), static_cast<ssize_t>(kGet.size()));
    char answer[64] = {};
    EXPECT_GT(::recv(client, answer, sizeof answer - 1, 0), 0);
    EXPECT_EQ(std::string(answer).rfind("HTTP/1.1 200", 0), 0u) << answer;
    ::close(client);
}

namespace {

// A connection that asked once and now waits, kept alive.
std::unique_ptr<TRawConnection> Served(unsigned short port, const std::string& from = "")
{
    auto connection = std::make_unique<TRawConnection>(port, from);
    connection->Send(kGet);
    EXPECT_EQ(connection->Read().status, 200u) << from;
    return connection;
}

// Waits up to 10 s for the server to hold these connections: it learns of a client's close,
// and a kept-alive connection begins to wait for its next request, on the connection's own
// I/O thread, a moment after the client has its answer.
bool Holds(const http::Server& server, http::Server::ConnectionCounts counts)
{
    for (int i = 0; i < 500; ++i, std::this_thread::sleep_for(20ms))
        if (server.Connections() == counts) return true;
    return false;
}

// Requests to "/espera" wait in the handler until Open().
class TGate {
public:
    http::Response Handle(const http::Request& request)
    {
        if (request.target == "/espera") {
            std::unique_lock lock(mutex_);
            ++waiting_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
        }
        return http::TextResponse(200, "ok");
    }
    // False when fewer requests than `waiting` came within 30 s.
    bool WaitFor(int waiting)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return waiting_ >= waiting; });
    }
    void Open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool open_ = false;
};

}  // namespace

TEST(HttpServerTest, OneAddressHoldsOnlySoManyConnectionsAndOthersStillGetIn)
{
    const TLogLines log;
    auto server = StartServer([](http::ServerOptions& o) { o.connectionsPerAddress = 3; });
    std::vector<std::unique_ptr<TRawConnection>> held;
    for (int i = 0; i < 3; ++i) held.push_back(Served(server->Port(), "127.0.0.1"));

    TRawConnection fourth(server->Port(), "127.0.0.1");
    fourth.Send(kGet);
    const auto refused = fourth.Read();
    EXPECT_EQ(refused.status, 503u);
    EXPECT_EQ(refused.Header("retry-after"), "5");
    EXPECT_NE(refused.body.find("Há conexões demais abertas a partir deste endereço."), std::string::npos) << refused.body;
    EXPECT_EQ(log.Containing("127.0.0.1 holds 3 connections, the most one address may").size(), 1u);
    Served(server->Port(), "127.0.0.2");  // another client is not held back

    held.front().reset();
    unsigned status = 0;
    for (int i = 0; i < 250 && status != 200; ++i, std::this_thread::sleep_for(20ms)) {
        TRawConnection again(server->Port(), "127.0.0.1");
        again.Send(kGet);
        status = again.Read().status;
    }
    EXPECT_EQ(status, 200u) << "a closed connection gives its address a place again";
}

// Behind a trusted proxy, the proxy's connections carry many clients: the forwarded
// client's requests in progress are what is counted.
TEST(HttpServerTest, BehindAProxyTheForwardedClientIsCounted)
{
    TGate gate;
    auto server = StartServer(
        [](http::ServerOptions& o) {
            o.connectionsPerAddress = 2;
            o.trustedProxies = {"127.0.0.1"};
        },
        [&gate](const http::Request& request) { return gate.Handle(request); });
    const auto from = [](const std::string& client, const std::string& target) {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Forwarded-For: " + client + "\r\n\r\n";
    };
    std::vector<std::unique_ptr<TRawConnection>> waiting;
    for (int i = 0; i < 2; ++i) {
        waiting.push_back(std::make_unique<TRawConnection>(server->Port()));
        waiting.back()->Send(from("198.51.100.1", "/espera"));
    }
    EXPECT_TRUE(gate.WaitFor(2));
    TRawConnection third(server->Port());
    third.Send(from("198.51.100.1", "/"));
    EXPECT_EQ(third.Read().status, 503u);
    third.Send(from("198.51.100.2", "/"));
    EXPECT_EQ(third.Read().status, 200u) << "the proxy's connection stays open for other clients";
    gate.Open();
    for (auto& connection : waiting) EXPECT_EQ(connection->Read().status, 200u);
    third.Send(from("198.51.100.1", "/"));
    EXPECT_EQ(third.Read().status, 200u) << "answered requests count no more";
}

TEST(HttpServerTest, WhenSlotsRunShortTheLongestIdleConnectionMakesRoom)
{
    const TLogLines log;
    TGate gate;
    auto server = StartServer([](http::ServerOptions& o) { o.maxConnections = 2; },
                              [&gate](const http::Request& request) { return gate.Handle(request); });
    // Declared after the server: a failed check opens the gate before the server stops.
    const auto opener = std::shared_ptr<void>(nullptr, [&gate](void*) { gate.Open(); });
    auto oldest = Served(server->Port());
    auto newer = Served(server->Port());
    ASSERT_TRUE(Holds(*server, {.open = 2, .idle = 2}));

    const auto newcomer = HttpGet(server->Port(), "/");
    EXPECT_EQ(newcomer.status, 200u) << newcomer.body;
    oldest->Send(kGet);
    EXPECT_EQ(oldest->Read().status, 0u) << "the longest idle was closed";
    newer->Send(kGet);
    EXPECT_EQ(newer->Read().status, 200u);

    // Connections in the middle of a request are never closed for room: past the cap a
    // newcomer is refused, and the others go on.
    // (The newcomer connects once the request is in the handler: before the server has read
    // it, the kept-alive connection counts as idle and may be the one closed for room.)
    newer->Send("GET /espera HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(gate.WaitFor(1));
    ASSERT_TRUE(Holds(*server, {.open = 1, .idle = 0})) << "the newcomer's closed connection is gone";
    TRawConnection busy(server->Port());
    busy.Send("GET /espera HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(gate.WaitFor(2));
    const auto refused = HttpGet(server->Port(), "/");
    EXPECT_EQ(refused.status, 503u);
    EXPECT_EQ(refused.Header("retry-after"), "5");
    EXPECT_NE(refused.body.find("O servidor está atendendo conexões demais."), std::string::npos) << refused.body;
    EXPECT_EQ(log.Containing("connections open, the most allowed").size(), 1u);
    gate.Open();
    EXPECT_EQ(newer->Read().status, 200u);
    EXPECT_EQ(busy.Read().status, 200u);
}

// A request's header must be whole within the header deadline of its first bytes, however
// slowly they trickle in; a connection may wait for its request, and a body come, up to the
// (longer) read deadline.
TEST(HttpServerTest, AHeaderMustArriveWholeWithinItsDeadlineHoweverItTrickles)
{
    auto server = StartServer([](http::ServerOptions& o) {
        o.headerTimeout = 400ms;
        o.readTimeout = 10s;
    });
    auto kept = Served(server->Port());  // waits for its next request from now on
    TRawConnection header(server->Port());
    TRawConnection body(server->Port());
    header.Send("GET / HTTP/1.1\r\n");
    body.Send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\n");
    std::thread trickle([&] {  // a line, and a byte of the body, every 100 ms for a second
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(100ms);
            header.Send("X-Linha-" + std::to_string(i) + ": a\r\n");
            body.Send("b");
        }
        header.Send("\r\n");
    });
    const auto tooSlow = header.Read();
    trickle.join();
    EXPECT_EQ(tooSlow.status, 408u);
    EXPECT_EQ(body.Read().status, 200u);
    kept->Send(kGet);
    EXPECT_EQ(kept->Read().status, 200u);
}

// A connection whose header trickles in holds its slot no better than an idle one: when the
// slots run short, the one that has waited longest, idle or on an unfinished header, is
// closed for a newcomer; requests whose header has come are served.
TEST(HttpServerTest, WhenSlotsRunShortTheLongestWaitingIdleOrOnAHeaderMakesRoom)
{
    TGate gate;
    auto server = StartServer([](http::ServerOptions& o) { o.maxConnections = 4; },
                              [&gate](const http::Request& request) { return gate.Handle(request); });
    const auto opener = std::shared_ptr<void>(nullptr, [&gate](void*) { gate.Open(); });
    auto idle = Served(server->Port());
    ASSERT_TRUE(Holds(*server, {.open = 1, .idle = 1}));
    TRawConnection slowest(server->Port());
    slowest.Send("GET / HTTP/1.1\r\n");
    ASSERT_TRUE(Holds(*server, {.open = 2, .idle = 1, .unfinished = 1}));
    TRawConnection slow(server->Port());
    slow.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    ASSERT_TRUE(Holds(*server, {.open = 3, .idle = 1, .unfinished = 2}));
    const std::string wait = "GET /espera HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    TRawConnection busy(server->Port());
    busy.Send(wait);
    ASSERT_TRUE(gate.WaitFor(1));

    TRawConnection newcomer(server->Port());  // stays, busy
    newcomer.Send(wait);
    ASSERT_TRUE(gate.WaitFor(2));
    idle->Send(kGet);
    EXPECT_EQ(idle->Read().status, 0u) << "the idle one had waited longest";
    ASSERT_TRUE(Holds(*server, {.open = 4, .unfinished = 2}));
    EXPECT_EQ(HttpGet(server->Port(), "/").status, 200u);
    EXPECT_EQ(slowest.Read().status, 0u) << "then the one longest on its header";
    EXPECT_TRUE(Holds(*server, {.open = 3, .unfinished = 1})) << "the other stays";
    gate.Open();
    EXPECT_EQ(busy.Read().status, 200u);
    EXPECT_EQ(newcomer.Read().status, 200u);
}

// Each stage of a request has its deadline, whichever of them ends first: a connection that
// sends nothing closes unanswered at the read deadline, a header under way is not cut by it
// and has the (here longer) header deadline, and a body that stalls gets its 408 at the read
// deadline after its header, long before the header deadline would have passed.
TEST(HttpServerTest, EachStageOfARequestHasItsOwnDeadline)
{
    auto server = StartServer([](http::ServerOptions& o) {
        o.readTimeout = 300ms;
        o.headerTimeout = 20s;
    });
    TRawConnection idle(server->Port());
    TRawConnection header(server->Port());
    TRawConnection body(server->Port());
    const auto start = std::chrono::steady_clock::now();
    header.Send("GET / HTTP/1.1\r\n");
    body.Send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\nmetade");
    std::thread trickle([&] {
        for (int i = 0; i < 8; ++i) {
            std::this_thread::sleep_for(100ms);
            header.Send("X-Linha-" + std::to_string(i) + ": a\r\n");
        }
        header.Send("\r\n");
    });
    EXPECT_EQ(idle.Read().status, 0u);
    EXPECT_EQ(body.Read().status, 408u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "the read deadline, not the header's";
    trickle.join();
    EXPECT_EQ(header.Read().status, 200u);
}

// A request whose body a proxy in front could read as of another length is refused and its
// connection closed: the request hidden after it is never read, so it gets no answer of its own.
TEST(HttpServerTest, ARequestWhoseLengthIsInDoubtIsRefusedAndNothingAfterItIsRead)
{
    std::atomic<int> hiddenServed{0};
    auto server = StartServer([](http::ServerOptions&) {}, [&hiddenServed](const http::Request& request) {
        if (request.target == "/escondido") ++hiddenServed;
        return Ok(request);
    });
    const std::string hidden = "GET /escondido HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const std::string chunks = "5\r\nabcde\r\n0\r\n\r\n";
    const struct {
        std::string version, headers, body;
        std::vector<unsigned> statuses;
    } cases[] = {
        {"1.1", "Transfer-Encoding: identity\r\n", "", {400}},
        {"1.1", "Transfer-Encoding: gzip\r\n", "", {400}},
        {"1.1", "Transfer-Encoding: chunked, identity\r\n", chunks, {400}},
        {"1.1", "Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n", chunks, {400}},
        {"1.1", "Transfer-Encoding: chunked, chunked\r\n", chunks, {400}},
        {"1.1", "Transfer-Encoding: \r\n", "", {400}},
        {"1.1", "Transfer-Encoding: identity\r\nContent-Length: 15\r\n", chunks, {400}},
        {"1.1", "Transfer-Encoding: chunked\r\nContent-Length: 15\r\n", chunks, {400}},
        {"1.1", "Content-Length: 15\r\nTransfer-Encoding: chunked\r\n", chunks, {400}},
        {"1.0", "Transfer-Encoding: chunked\r\n", chunks, {400}},
        // A coding the server does not decode, before a final chunked.
        {"1.1", "Transfer-Encoding: gzip, chunked\r\n", chunks, {501}},
        {"1.1", "Transfer-Encoding: identity\r\nTransfer-Encoding: chunked\r\n", chunks, {501}},
        // Served, and the next request after them too.
        {"1.1", "Transfer-Encoding: chunked\r\n", chunks, {200, 200}},
        {"1.1", "Transfer-Encoding: Chunked\r\n", chunks, {200, 200}},
        {"1.1", "Content-Length: 5\r\n", "abcde", {200, 200}},
    };
    for (const auto& c : cases) {
        const std::string request = "POST / HTTP/" + c.version + "\r\nHost: 127.0.0.1\r\n" + c.headers + "\r\n" + c.body;
        EXPECT_EQ(HttpRawAll(server->Port(), request + hidden), c.statuses) << c.version << " " << c.headers;
    }
    EXPECT_EQ(hiddenServed, 3) << "only after the requests served";
}

// A connection taken to make room gives its place to the newcomer at once, even while its
// I/O thread is too busy to close it, so the connections open never pass the cap; and it
// closes unanswered, though its client sent a request after it was taken.
// The connections go to the two I/O threads in turn (the first, third and fifth to the one
// that accepts); a quick handler holds the second thread meanwhile.
TEST(HttpServerTest, AConnectionTakenForRoomGivesItsPlaceAtOnceAndServesNoMore)
{
    TGate gate;
    http::ServerOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    options.ioThreads = 2;
    options.workerThreads = 2;
    options.maxConnections = 2;
    http::Server server(options, Ok, [&gate](const http::Request& request) -> std::optional<http::Response> {
        if (request.target != "/espera") return std::nullopt;
        return gate.Handle(request);  // holds its I/O thread
    });
    server.Start();
    const auto opener = std::shared_ptr<void>(nullptr, [&gate](void*) { gate.Open(); });
    const auto skipTurn = [&server] {  // a connection on the accepting thread, served and closed
        Served(server.Port()).reset();
    };
    skipTurn();
    ASSERT_TRUE(Holds(server, {}));
    auto kept = Served(server.Port());  // the second thread's
    skipTurn();
    ASSERT_TRUE(Holds(server, {.open = 1, .idle = 1}));
    TRawConnection holder(server.Port());  // the second thread's too
    holder.Send("GET /espera HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(gate.WaitFor(1));

    TRawConnection newcomer(server.Port());
    newcomer.Send("GET / HTTP/1.1\r\n");
    ASSERT_TRUE(Holds(server, {.open = 2, .unfinished = 1})) << "the kept-alive one gave its place at once";
    kept->Send(kGet);
    std::this_thread::sleep_for(100ms);
    gate.Open();
    EXPECT_EQ(holder.Read().status, 200u);
    EXPECT_EQ(kept->Read().status, 0u) << "closed unanswered";
    EXPECT_TRUE(Holds(server, {.open = 2, .idle = 1, .unfinished = 1}));
    EXPECT_LE(server.Connections().open, 2u);
    newcomer.Send("Host: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(newcomer.Read().status, 200u);
}
