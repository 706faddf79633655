// Load driver of the web layer. In one run on this machine:
//   (a) full draws of a small form and (b) event round trips, on keep-alive connections
//       (each with its own session), beside Beast's hello-world server with as many I/O
//       threads: at 2 I/O threads and at the layer's default for this machine's cores;
//   (c) the resident memory that 10,000 idle sessions of the test form cost.
// Usage: web_bench [seconds per measurement, default 5] [connections, default 64]
#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "HelloServer.h"
#include "WebTestForms.h"
#include "platform/web/WebServer.h"
#include "platform/web/http/HttpServer.h"

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Threads and connections per measurement; main replaces it with the second argument.
int connections = 64;

// One blocking client connection with its own io_context, so each load thread drives its own and
// shares nothing.
struct TConnection {
    net::io_context io;
    tcp::socket socket{io};
    beast::flat_buffer buffer;
    std::string cookie;  // the session's, from the answer that started it

    explicit TConnection(unsigned short port) { socket.connect({net::ip::make_address("127.0.0.1"), port}); }

    // Sends an HTTP/1.1 request and waits for the whole answer; once a cookie is set, it goes with
    // every later request, tying the connection to one session.
    http::response<http::string_body> Send(http::verb verb, const std::string& target, const std::string& body = {})
    {
        http::request<http::string_body> request{verb, target, 11};
        request.set(http::field::host, "127.0.0.1");
        if (!cookie.empty()) request.set(http::field::cookie, cookie);
        if (!body.empty()) {
            request.set(http::field::content_type, "application/x-www-form-urlencoded");
            request.body() = body;
        }
        request.prepare_payload();
        http::write(socket, request);
        http::response<http::string_body> response;
        // The buffer is kept across calls because bytes read past one answer belong to the next.
        http::read(socket, buffer, response);
        // Only the name=value part before the first ";" is kept: "a=b; Path=/" gives "a=b".
        if (const auto set = response[http::field::set_cookie]; !set.empty())
            cookie = std::string(set.substr(0, set.find(';')));
        return response;
    }
};

struct TResult {
    double perSecond = 0;
    double p50 = 0, p99 = 0;  // milliseconds
    long errors = 0;
    // The whole process's (server and driver) CPU time and context switches per request.
    double cpuMicroseconds = 0;
    double contextSwitches = 0;
};

struct TUsage {
    double cpuSeconds = 0;
    long contextSwitches = 0;
};

// User plus system CPU time, and voluntary plus involuntary context switches, of the whole process
// so far.
TUsage ProcessUsage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw + usage.ru_nivcsw};
}

// Runs `step` on kConnections threads for `seconds`; `prepare` makes each thread's state.
TResult Load(unsigned short port, int seconds, const std::function<std::function<bool(TConnection&)>(TConnection&)>& prepare)
{
    // One latency list per thread, so the threads never write to a shared vector; errors and stop
    // are atomics for the same reason.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
    std::atomic<long> errors{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    // The clock and the usage figures start before the threads connect, so connection setup and
    // prepare fall inside the measured time.
    const auto start = Clock::now();
    const TUsage usageBefore = ProcessUsage();
    for (int i = 0; i < connections; ++i) {
        threads.emplace_back([&, i] {
            TConnection connection(port);
            auto step = prepare(connection);
            while (!stop) {
                const auto t0 = Clock::now();
                // A failed step is counted as an error, and its time still counts as a request.
                if (!step(connection)) ++errors;
                latencies[i].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
        });
    }
    // Threads stop only after their current step ends, so the last requests finish past the
    // requested seconds; elapsed measures the real span.
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (auto& thread : threads) thread.join();
    const TUsage usageAfter = ProcessUsage();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    TResult result;
    result.perSecond = static_cast<double>(all.size()) / elapsed;
    // Nearest-rank percentiles on the sorted latencies: with 1,000 samples, p50 is index 500 and
    // p99 is index 990.
    result.p50 = all.empty() ? 0 : all[all.size() / 2];
    result.p99 = all.empty() ? 0 : all[all.size() * 99 / 100];
    result.errors = errors;
    // At least one request is assumed, so a run with none does not divide by zero.
    const auto requests = static_cast<double>(std::max<std::size_t>(all.size(), 1));
    result.cpuMicroseconds = (usageAfter.cpuSeconds - usageBefore.cpuSeconds) * 1e6 / requests;
    result.contextSwitches = static_cast<double>(usageAfter.contextSwitches - usageBefore.contextSwitches) / requests;
    return result;
}

std::string LoadAverage()
{
    // Reads the first three fields of /proc/loadavg: the load over one, five and fifteen minutes.
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Resident set size in kB from the VmRSS line; std::stol skips the blanks after the label and
// stops at " kB". Returns 0 when the line is absent.
long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void Print(const char* name, const TResult& r)
{
    std::printf("%-26s %8.0f req/s  p50 %6.2f ms  p99 %6.2f ms  CPU %5.1f us/req  %4.1f switches/req  errors %ld\n",
                name, r.perSecond, r.p50, r.p99, r.cpuMicroseconds, r.contextSwitches, r.errors);
}

// The layer as the product runs it (64 workers), with `ioThreads` I/O threads.
std::unique_ptr<vs::TWebServer> StartLayer(unsigned ioThreads)
{
    vs::TWebServerOptions options;
    options.contentFolder = VS_SOURCE_DIR;
    options.formsFolder = VS_WEB_TEST_DIR "/forms";
    options.templatesFolder = VS_WEB_TEST_DIR "/templates";
    options.ioThreads = ioThreads;
    options.newSessionsPerMinute = 0;  // every session of the driver comes from one address
    // The factory gives every session a new TfrmTeste.
    auto server = std::make_unique<vs::TWebServer>(std::make_unique<vs::test::TTestServerController>(),
                                                   [] { return std::make_unique<vs::test::TfrmTeste>(); }, options);
    server->Start();
    return server;
}

// Hello-world, full draws and event round trips with `ioThreads` I/O threads in both servers.
void Compare(unsigned ioThreads, int seconds)
{
    std::printf("\n%u I/O threads\n", ioThreads);
    TResult hello;
    {
        // The hello-world server is scoped so that its threads are joined before the layer starts,
        // and the two never compete.
        vs::bench::THelloServer server(ioThreads);
        hello = Load(server.Port(), seconds, [](TConnection&) {
            return [](TConnection& c) { return c.Send(http::verb::get, "/").result_int() == 200; };
        });
        Print("Beast hello-world", hello);
    }
    auto layer = StartLayer(ioThreads);
    const unsigned short port = layer->Port();
    // GET / answers with the Location of a new session, which later requests use; the connection
    // keeps the cookie from that answer.
    auto newSession = [](TConnection& c) { return std::string(c.Send(http::verb::get, "/")[http::field::location]); };
    // Each thread makes its session once in prepare; every step then redraws the whole form.
    Print("full draw (GET /<s>/)", Load(port, seconds, [&](TConnection& c) {
              const std::string url = newSession(c);
              return [url](TConnection& conn) { return conn.Send(http::verb::get, url).result_int() == 200; };
          }));
    const TResult event = Load(port, seconds, [&](TConnection& c) {
        const std::string url = newSession(c);
        const std::string html = c.Send(http::verb::get, url).body();
        std::smatch track;
        // The track number is read from the drawn page; on each thread, vs_seq rises by one per
        // event, starting at 1.
        std::regex_search(html, track, std::regex("\"track\":(\\d+)"));
        const std::string head = "vs_track=" + track[1].str() + "&vs_seq=";
        const std::string tail = "&vs_control=EDTNOME&vs_event=change&EDTNOME=Ana&EDTVALOR=1";
        return [url, head, tail, sequence = 0ull](TConnection& conn) mutable {
            const std::string body = head + std::to_string(++sequence) + tail;
            // url ends with "/", so the event goes to the session's "event" path.
            return conn.Send(http::verb::post, url + "event", body).result_int() == 200;
        };
    });
    Print("event round trip (POST)", event);
    // Both rates come from the same number of threads and connections, so the ratio compares them
    // directly.
    std::printf("event round trips / hello-world: %.2f\n", event.perSecond / hello.perSecond);
}

}  // namespace

int main(int argc, char** argv)
{
    // A non-numeric argument gives 0 through atoi.
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (argc > 2) connections = std::atoi(argv[2]);
    const unsigned cores = std::thread::hardware_concurrency();
    std::printf("%d connections, %d s per measurement, %u cores, load %s\n", connections, seconds, cores,
                LoadAverage().c_str());
    Compare(2, seconds);
    // The second comparison runs only when the layer's default I/O thread count for these cores is
    // not 2, which the first comparison already measured.
    if (const unsigned byDefault = vs::http::IoThreadsFor(cores); byDefault != 2) Compare(byDefault, seconds);

    // The memory test uses its own layer with 2 I/O threads, started after the comparisons have
    // released theirs.
    auto layer = StartLayer(2);
    const long before = ResidentKb();
    {
        TConnection connection(layer->Port());
        // All 10,000 requests share one connection and its kept cookie; the count printed below is
        // the server's own, so it shows how many sessions they left.
        for (int i = 0; i < 10000; ++i) connection.Send(http::verb::get, "/");
    }
    const long after = ResidentKb();
    std::printf("\n10,000 idle sessions: %zu sessions, resident memory +%ld KB, %.1f KB per session\n",
                layer->SessionCount(), after - before, static_cast<double>(after - before) / 10000.0);
    std::printf("load at the end %s\n", LoadAverage().c_str());
    return 0;
}
