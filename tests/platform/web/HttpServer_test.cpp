// The HTTP server: answers written by the workers, its I/O threads, and under pressure
// its cap on connections and a run out of descriptors.
#include "platform/web/http/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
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

std::unique_ptr<http::Server> StartServer(std::size_t maxConnections, http::Handler handler = [](const http::Request&) {
    return http::TextResponse(200, "ok");
})
{
    http::ServerOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    options.workerThreads = 2;
    options.maxConnections = maxConnections;
    auto server = std::make_unique<http::Server>(options, std::move(handler));
    server->Start();
    return server;
}

const std::string kGet = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

}  // namespace

TEST(FileLimitTest, TheCapLeavesRoomForFilesAndTheRestOfTheProcess)
{
    const struct {
        std::size_t wanted, openFiles, cap;
    } cases[] = {
        {10000, 1048576, 10000},  // room enough: as wanted
        {10000, 1024, 352},       // (1024 - 256 kept - 64 refusals) / 2
        {100, 1024, 100},
        {10000, 100, 1},          // a tiny limit still serves one
    };
    for (const auto& c : cases) EXPECT_EQ(http::ConnectionCap(c.wanted, c.openFiles), c.cap) << c.wanted << " " << c.openFiles;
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

// A worker writes what the socket takes and starts the next read itself; an answer too
// large for the socket's buffers (the client reads late) goes on from an I/O thread.
// Either way the answers come whole, in order, and the connection reads on.
TEST(HttpServerTest, WorkersAnswersComeWholeAndInOrderOnOneConnection)
{
    const std::string big = [] {
        std::string text(32 << 20, ' ');
        for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);
        return text;
    }();
    auto server = StartServer(10, [&big](const http::Request& request) {
        return http::TextResponse(200, request.target == "/big" ? big : "ok " + request.target);
    });
    TRawConnection connection(server->Port());
    const auto get = [](const std::string& target, const char* extra = "") {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
    };
    connection.Send(get("/a") + get("/big") + get("/c"));  // pipelined
    std::this_thread::sleep_for(200ms);                     // the big answer fills the socket
    EXPECT_EQ(connection.Read().body, "ok /a");
    const auto large = connection.Read();
    EXPECT_EQ(large.status, 200u);
    EXPECT_TRUE(large.body == big) << "a large answer came in " << large.body.size() << " bytes";
    EXPECT_EQ(connection.Read().body, "ok /c");
    for (const char* target : {"/d", "/e"}) {
        connection.Send(get(target));
        EXPECT_EQ(connection.Read().body, std::string("ok ") + target);
    }
    connection.Send(get("/f", "Connection: close\r\n"));
    EXPECT_EQ(connection.Read().body, "ok /f");
    EXPECT_EQ(connection.Read().status, 0u) << "closed after the answer";
}

TEST(HttpServerTest, PastTheCapAConnectionGets503AndAClosedOneMakesRoom)
{
    const TLogLines log;
    auto server = StartServer(2);
    auto first = std::make_unique<TRawConnection>(server->Port());
    TRawConnection second(server->Port());
    for (auto* held : {first.get(), &second}) {
        held->Send(kGet);
        EXPECT_EQ(held->Read().status, 200u);
    }

    const auto refused = HttpGet(server->Port(), "/");
    EXPECT_EQ(refused.status, 503u);
    EXPECT_EQ(refused.Header("retry-after"), "5");
    EXPECT_NE(refused.body.find("O servidor está atendendo conexões demais."), std::string::npos) << refused.body;
    EXPECT_EQ(log.Containing("connections open, the most allowed").size(), 1u);
    second.Send(kGet);
    EXPECT_EQ(second.Read().status, 200u) << "the connections within the cap go on";

    first.reset();
    unsigned status = 0;
    for (int i = 0; i < 250 && status != 200; ++i, std::this_thread::sleep_for(20ms))
        status = HttpGet(server->Port(), "/").status;
    EXPECT_EQ(status, 200u) << "a closed connection frees its place";
}

// Out of descriptors, accept fails for as long as a connection waits: the server pauses
// between tries and reports once a second, then serves the connection once it can.
TEST(HttpServerTest, AcceptOutOfDescriptorsPausesReportsOnceASecondAndRecovers)
{
    const TLogLines log;
    auto server = StartServer(100);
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
