#include "platform/web/http/HttpServer.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/rtl/Text.h"
#include "platform/web/http/ClientAddress.h"
#include "platform/web/http/ConnectionLimits.h"
#include "platform/web/http/FileLimit.h"
#include "platform/web/http/Framing.h"
#include "platform/web/WebLog.h"

namespace vs::http {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = net::ip::tcp;

namespace {

void Fail(beast::error_code ec, const char* what)
{
    if (ec == net::error::operation_aborted || ec == beast::error::timeout || ec == net::error::eof ||
        ec == bhttp::error::end_of_stream || ec == net::error::connection_reset)
        return;
    WebLog(std::string("http: ") + what + ": " + ec.message());
}

std::string PeerAddress(const tcp::socket& socket)
{
    beast::error_code ec;
    const auto endpoint = socket.remote_endpoint(ec);
    return ec ? std::string() : endpoint.address().to_string();
}

Response TooManyFromAddress()
{
    Response busy = ErrorPage(503, "Há conexões demais abertas a partir deste endereço. Tente novamente em instantes.");
    busy.SetHeader("Retry-After", "5");
    return busy;
}

Request ToRequest(bhttp::request<bhttp::string_body>&& message)
{
    Request request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    request.keepAlive = message.keep_alive();
    request.body = std::move(message.body());
    for (const auto& field : message) request.headers.emplace_back(LowerCase(field.name_string()), std::string(field.value()));
    return request;
}

template <class Body>
void CopyHeaders(const Response& response, bhttp::response<Body>& message)
{
    for (const auto& [name, value] : response.headers) message.insert(name, value);
    message.set(bhttp::field::server, "vendrasol");
    // No other site may frame a page (clickjacking), and no browser may guess a type
    // other than the one sent.
    message.set("X-Frame-Options", "DENY");
    message.set("Content-Security-Policy", "frame-ancestors 'none'");
    message.set("X-Content-Type-Options", "nosniff");
}

// A body made of pieces that the response shares (SharedBytes): the serializer hands them
// to the socket as they stand, in one gathered write, next to the header.
struct PiecesBody {
    using value_type = std::vector<SharedBytes>;

    static std::uint64_t size(const value_type& pieces) { return SizeOf(pieces); }

    class writer {
    public:
        using const_buffers_type = std::vector<net::const_buffer>;

        template <bool isRequest, class Fields>
        writer(const bhttp::header<isRequest, Fields>&, const value_type& pieces) : pieces_(pieces)
        {
        }

        void init(beast::error_code& ec) { ec = {}; }

        boost::optional<std::pair<const_buffers_type, bool>> get(beast::error_code& ec)
        {
            ec = {};
            const_buffers_type buffers;
            buffers.reserve(pieces_.size());
            for (const auto& piece : pieces_)
                if (!piece.bytes.empty()) buffers.emplace_back(piece.bytes.data(), piece.bytes.size());
            return std::make_pair(std::move(buffers), false);
        }

    private:
        const value_type& pieces_;
    };
};

bhttp::message_generator ToMessage(Response response, unsigned version, bool keepAlive)
{
    if (!response.pieces.empty() && !response.headOnly) {
        bhttp::response<PiecesBody> message{static_cast<bhttp::status>(response.status), version};
        CopyHeaders(response, message);
        message.keep_alive(keepAlive);
        message.body() = std::move(response.pieces);
        message.prepare_payload();
        return message;
    }
    if (!response.file.empty()) {
        bhttp::file_body::value_type file;
        beast::error_code ec;
        file.open(response.file.c_str(), beast::file_mode::scan, ec);
        if (!ec) {
            if (response.headOnly) {
                bhttp::response<bhttp::empty_body> head{bhttp::status::ok, version};
                CopyHeaders(response, head);
                head.content_length(response.fileSize);
                head.keep_alive(keepAlive);
                return head;
            }
            bhttp::response<bhttp::file_body> message{bhttp::status::ok, version};
            CopyHeaders(response, message);
            message.keep_alive(keepAlive);
            message.body() = std::move(file);
            message.prepare_payload();
            return message;
        }
        response = ErrorPage(404, kFileNotFound);
    }
    bhttp::response<bhttp::string_body> message{static_cast<bhttp::status>(response.status), version};
    CopyHeaders(response, message);
    message.keep_alive(keepAlive);
    const auto length = response.BodySize();
    if (!response.headOnly) message.body() = std::move(response.body);
    message.prepare_payload();
    if (response.headOnly) message.content_length(length);
    return message;
}

// The refusal of a request whose body cannot be told from what follows it (see Framing.h).
std::optional<FramingFault> FramingFaultOf(const bhttp::request_parser<bhttp::string_body>& parser)
{
    const auto& header = parser.get();
    const auto [first, last] = header.equal_range(bhttp::field::transfer_encoding);
    if (first == last) return std::nullopt;
    std::vector<std::string_view> codings;
    for (auto field = first; field != last; ++field) codings.emplace_back(field->value());
    auto fault = CheckFraming(codings, header.count(bhttp::field::content_length) != 0, header.version());
    // Whatever the codings, the body is read as chunked or not at all: never otherwise.
    if (!fault && !parser.chunked()) fault = FramingFault{400, "O pedido não é HTTP válido."};
    return fault;
}

// One connection: reads a request, hands it to a worker, writes the answer, repeats.
// While it waits for a request, and from the request's first bytes until its header is
// whole, it is listed among the waiting connections, which the server may close when it
// runs short of slots. It waits for a request up to the read deadline; once one begins,
// its header must be whole within the header deadline, and its body must come within the
// read deadline after that. `lease` counts it for its client address; a
// connection from a trusted proxy (`viaProxy`) is counted instead, request by request,
// for the client the proxy names.
// The connection is used by one thread at a time: its I/O thread while it reads and while
// a quick or large answer goes out, the worker from the hand-off on. The worker writes an
// answer that the socket takes at once itself, so the client has it without waiting for
// the I/O thread; the next read starts on the I/O thread, which alone keeps the lists of
// waiting connections and the deadlines.
class Connection : public WaitingMember, public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket&& socket, const ServerOptions& options, const Handler& handler, const QuickHandler& quick,
               net::thread_pool& workers, ClientSlots& slots, AddressConnections::Lease lease, bool viaProxy)
        : peer_(PeerAddress(socket)), stream_(std::move(socket)), readTimer_(stream_.get_executor()),
          buffer_(options.headerLimit + kReadAhead), options_(options), handler_(handler), quick_(quick),
          workers_(workers), slots_(slots), lease_(std::move(lease)), viaProxy_(viaProxy)
    {
        // Lets the worker's write take what the socket holds room for and return at once;
        // the asynchronous operations work the same either way.
        beast::error_code ignored;
        stream_.socket().non_blocking(true, ignored);
    }
    ~Connection() override { slots_.waiting.Leave(*this); }

    // Called on the accepting thread once the connection has been taken out of the line:
    // it is bound to close, whatever it has begun by the time this reaches its I/O thread.
    // Its wait or read is interrupted, and as it tries to move on it finds itself out of the
    // line (Await, LeaveLine) and closes unanswered, at once, so that its descriptor is soon
    // free. One whose wait or read had ended just before finds the same, as the interruption
    // comes too late; so it never serves another request, and nothing is left marked on it.
    void CloseForRoom() override
    {
        slotGivenUp_ = true;
        net::post(stream_.get_executor(), [self = shared_from_this()] { self->Interrupt(); });
    }
    // Whether its place went to a newcomer (counted out of the open connections then).
    bool SlotGivenUp() const { return slotGivenUp_; }

    void Run()
    {
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->DoRead(); });
    }

private:
    using Clock = net::steady_timer::clock_type;

    // Room in the read buffer beyond the header limit. The parser moves body bytes out as
    // they come, so only an unparsed piece (the headers, a chunk's size line) stays: a
    // chunk line that never ends fills the buffer and is refused instead of growing it.
    static constexpr std::size_t kReadAhead = 64 * 1024;

    // Waits idle for a request by reading its first bytes: the read is the wait, so a
    // request costs no separate wait for the socket to become readable.
    void DoRead()
    {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(options_.headerLimit));
        parser_->body_limit(options_.bodyLimit);
        readTimedOut_ = false;
        if (buffer_.size() != 0) return ParseHeader();  // the next request came with the last
        Await(Stage::Idle, options_.readTimeout);
        stream_.socket().async_read_some(buffer_.prepare(beast::read_size(buffer_, kReadAhead)),
                                         [self = shared_from_this()](beast::error_code ec, std::size_t read) {
                                             self->buffer_.commit(read);
                                             if (ec) return self->OnHeader(ec);
                                             self->ParseHeader();
                                         });
    }

    // A header that came whole (the usual case) is read at once; one that did not must be
    // whole within the header deadline from its first bytes.
    void ParseHeader()
    {
        beast::error_code ec;
        buffer_.consume(parser_->put(buffer_.data(), ec));
        if (ec != bhttp::error::need_more) return OnHeader(ec);
        if (!Await(Stage::Header, options_.headerTimeout)) return CloseTaken();
        bhttp::async_read_header(stream_, buffer_, *parser_,
                                 [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnHeader(error); });
    }

    // Lists the connection at `stage` among the waiting ones, and gives that stage
    // `deadline`; false when the server took it out of the line meanwhile to make room.
    bool Await(Stage stage, std::chrono::milliseconds deadline)
    {
        if (listed_ && !slots_.waiting.Restage(*this, stage)) return false;
        if (!listed_) slots_.waiting.Enter(shared_from_this(), stage);
        listed_ = true;
        SetDeadline(deadline);
        return true;
    }

    // Takes the connection out of the line as it moves on; false when the server took it
    // out meanwhile to make room (then it closes instead: its place is a newcomer's).
    bool LeaveLine() { return !std::exchange(listed_, false) || slots_.waiting.Leave(*this); }

    void CloseTaken()
    {
        listed_ = false;
        ClearDeadline();
        DoClose();
    }

    // One timer serves every stage's deadline. Setting a deadline notes it and re-arms the
    // timer only when it comes before the time the timer is set for; when the timer fires it
    // times the stage out, or waits on for the deadline that stands by then. So the usual
    // request, whose header and body come with its first bytes, touches the timer not at all.
    void SetDeadline(std::chrono::milliseconds after)
    {
        deadline_ = Clock::now() + after;
        if (!timerSet_ || deadline_ < timerAt_) ArmTimer();
    }

    void ClearDeadline() { deadline_ = Clock::time_point::max(); }

    void ArmTimer()
    {
        timerSet_ = true;
        timerAt_ = deadline_;
        readTimer_.expires_at(deadline_);
        // The timer keeps no hold on the connection: one that closes goes at once.
        readTimer_.async_wait([weak = weak_from_this(), turn = ++timerTurn_](beast::error_code ec) {
            const auto self = weak.lock();
            if (!ec && self && turn == self->timerTurn_) self->OnTimer();
        });
    }

    void OnTimer()
    {
        timerSet_ = false;
        if (deadline_ == Clock::time_point::max()) return;  // no stage waits: the next one sets it
        if (Clock::now() < deadline_) return ArmTimer();
        ClearDeadline();
        readTimedOut_ = true;
        Interrupt();
    }

    // Ends the wait or the read that is under way (it completes with operation_aborted).
    void Interrupt()
    {
        beast::error_code ignored;
        stream_.socket().cancel(ignored);
    }

    // A client that sent "Expect: 100-continue" waits for the interim answer before it
    // sends the body; a body over the limit was refused by the parser already (413).
    void OnHeader(beast::error_code ec)
    {
        if (!LeaveLine()) return CloseTaken();
        if (ec) return OnRead(ec);
        if (const auto fault = FramingFaultOf(*parser_)) {
            ClearDeadline();
            return DoWrite(ToMessage(ErrorPage(fault->status, std::string(fault->text)), 11, false), false);
        }
        const auto& header = parser_->get();
        const auto expect = header[bhttp::field::expect];
        if (expect.empty() || header.version() < 11) return ReadBody();
        if (!beast::iequals(expect, "100-continue")) {
            ClearDeadline();
            return DoWrite(ToMessage(ErrorPage(417, "O servidor só atende a expectativa 100-continue."), 11, false),
                           false);
        }
        if (parser_->is_done()) return ReadBody();
        SetDeadline(options_.readTimeout);  // the client's, to take the interim answer
        static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        net::async_write(stream_, net::buffer(kContinue, sizeof kContinue - 1),
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             if (error) return self->OnRead(error);
                             self->ReadBody();
                         });
    }

    // A body that came with its header (the usual case) is read at once; the rest of one
    // that did not must come within the read deadline.
    void ReadBody()
    {
        if (!parser_->is_done() && buffer_.size() != 0) {
            parser_->eager(true);  // the whole body, chunk after chunk
            beast::error_code ec;
            buffer_.consume(parser_->put(buffer_.data(), ec));
            if (ec && ec != bhttp::error::need_more) return OnRead(ec);
        }
        if (parser_->is_done()) return OnRead({});
        SetDeadline(options_.readTimeout);
        bhttp::async_read(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec)
    {
        ClearDeadline();
        // Only a read that the deadline interrupted timed out: one that ended just before the
        // deadline passed keeps its own outcome.
        if (readTimedOut_ && ec == net::error::operation_aborted) ec = beast::error::timeout;
        if (ec == bhttp::error::end_of_stream) return DoClose();
        if (ec) return AnswerReadError(ec);
        auto message = parser_->release();
        const unsigned version = message.version();
        const bool keepAlive = message.keep_alive();
        Request request = ToRequest(std::move(message));
        IdentifyClient(request, peer_, options_.trustedProxies, options_.alwaysSecure);
        if (viaProxy_ && !CountForwardedClient(request))
            return DoWrite(ToMessage(TooManyFromAddress(), version, keepAlive), keepAlive);
        if (auto answer = AnswerQuickly(request, version, keepAlive)) return DoWrite(std::move(*answer), keepAlive);
        net::post(workers_, [self = shared_from_this(), request = std::move(request), version, keepAlive]() mutable {
            self->Answer(self->HandleSafely(request, version, keepAlive), keepAlive);
        });
    }

    // Counts the request for the client a trusted proxy names, until its answer is written;
    // false when that client has as many requests in progress as it may hold connections.
    bool CountForwardedClient(const Request& request)
    {
        auto lease = slots_.perAddress.TryAcquire(ClientKey(request.clientAddress));
        if (!lease) return false;
        requestLease_ = std::move(*lease);
        return true;
    }

    // On the worker: the answer goes out from here when the socket takes it whole (the
    // usual case); the rest of a larger answer goes out from the I/O thread, which can
    // wait for the client. The next read starts on the I/O thread: a connection waiting
    // for a request is listed among the waiting ones, which the server may close from there.
    void Answer(bhttp::message_generator generator, bool keepAlive)
    {
        switch (WriteAtOnce(generator)) {
            case WriteResult::Done:
                requestLease_.Release();
                if (!keepAlive) return DoClose();
                return net::post(stream_.get_executor(), [self = shared_from_this()] { self->DoRead(); });
            case WriteResult::Failed:
                requestLease_.Release();
                return;
            case WriteResult::Pending:
                net::post(stream_.get_executor(), [self = shared_from_this(), generator = std::move(generator),
                                                   keepAlive]() mutable { self->DoWrite(std::move(generator), keepAlive); });
        }
    }

    enum class WriteResult { Done, Pending, Failed };

    // Writes as much of the answer as the socket takes without waiting.
    WriteResult WriteAtOnce(bhttp::message_generator& generator)
    {
        beast::error_code ec;
        while (!generator.is_done()) {
            const auto buffers = generator.prepare(ec);
            if (!ec) {
                const std::size_t written = stream_.socket().write_some(buffers, ec);
                if (ec == net::error::would_block || ec == net::error::try_again) return WriteResult::Pending;
                if (!ec) generator.consume(written);
            }
            if (ec) {
                Fail(ec, "write");
                return WriteResult::Failed;
            }
        }
        return WriteResult::Done;
    }

    std::optional<bhttp::message_generator> AnswerQuickly(const Request& request, unsigned version, bool keepAlive)
    {
        if (!quick_) return std::nullopt;
        try {
            if (auto response = quick_(request)) return ToMessage(std::move(*response), version, keepAlive);
            return std::nullopt;
        } catch (...) {
            return HandlerFailed("quick handler", version, keepAlive);
        }
    }

    bhttp::message_generator HandleSafely(const Request& request, unsigned version, bool keepAlive)
    {
        try {
            return ToMessage(handler_(request), version, keepAlive);
        } catch (...) {
            return HandlerFailed("handler", version, keepAlive);
        }
    }

    // Inside a catch block: logs the error a handler threw; the 500 answer.
    static bhttp::message_generator HandlerFailed(const char* which, unsigned version, bool keepAlive)
    {
        try {
            throw;
        } catch (const std::exception& e) {
            WebLog(std::string("http: ") + which + " failed: " + e.what());
        } catch (...) {
            WebLog(std::string("http: ") + which + " failed");
        }
        return ToMessage(ErrorPage(500, "O servidor não conseguiu atender este pedido."), version, keepAlive);
    }

    // A request that could not be read: answer what can be answered, then close.
    void AnswerReadError(beast::error_code ec)
    {
        unsigned status = 0;
        std::string text;
        if (ec == bhttp::error::body_limit) {
            status = 413;
            text = "O pedido é maior do que o servidor aceita.";
        } else if (ec == bhttp::error::header_limit) {
            status = 431;
            text = "Os cabeçalhos do pedido são maiores do que o servidor aceita.";
        } else if (ec == beast::error::timeout) {
            if (buffer_.size() == 0 && !parser_->got_some()) return DoClose();  // nothing of a request came
            status = 408;
            text = "O pedido não chegou a tempo.";
        } else if (ec.category() == bhttp::make_error_code(bhttp::error::bad_target).category()) {
            status = 400;
            text = "O pedido não é HTTP válido.";
        } else {
            Fail(ec, "read");
            return DoClose();
        }
        DoWrite(ToMessage(ErrorPage(status, text), 11, false), false);
    }

    void DoWrite(bhttp::message_generator generator, bool keepAlive)
    {
        stream_.expires_after(options_.writeTimeout);
        beast::async_write(stream_, std::move(generator),
                           [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                               self->requestLease_.Release();
                               if (ec) return Fail(ec, "write");
                               if (!keepAlive) return self->DoClose();
                               // The reads go without the stream's own expiry, which would close
                               // the socket and leave no way to answer 408.
                               self->stream_.expires_never();
                               self->DoRead();
                           });
    }

    void DoClose()
    {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    const std::string peer_;
    beast::tcp_stream stream_;
    net::steady_timer readTimer_;
    Clock::time_point deadline_ = Clock::time_point::max();  // the stage's; max: none
    Clock::time_point timerAt_;
    bool timerSet_ = false;
    unsigned timerTurn_ = 0;  // tells the timer's last setting from an earlier one
    bool readTimedOut_ = false;
    std::atomic<bool> slotGivenUp_{false};
    beast::flat_buffer buffer_;
    std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
    const ServerOptions& options_;
    const Handler& handler_;
    const QuickHandler& quick_;
    net::thread_pool& workers_;
    ClientSlots& slots_;
    AddressConnections::Lease lease_;
    AddressConnections::Lease requestLease_;
    const bool viaProxy_;
    bool listed_ = false;  // entered in the line of waiting connections (by this thread's account)
};

// A connection past the cap: its request's header is read (briefly), answered 503 and
// the connection closed, with no worker and no handler.
class Refusal : public std::enable_shared_from_this<Refusal> {
public:
    Refusal(tcp::socket&& socket, Response answer) : stream_(std::move(socket)), buffer_(16 * 1024), answer_(std::move(answer)) {}

    void Run()
    {
        stream_.expires_after(std::chrono::seconds(5));
        bhttp::async_read_header(stream_, buffer_, parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            beast::async_write(self->stream_, ToMessage(std::move(self->answer_), self->parser_.get().version(), false),
                               [self](beast::error_code, std::size_t) {
                                   beast::error_code ignored;
                                   self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                               });
        });
    }

private:
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    bhttp::request_parser<bhttp::empty_body> parser_;
    Response answer_;
};

// Says something at most once a second, with how often it happened meanwhile.
class OncePerSecond {
public:
    // The times it happened since the last report when a report is due now; else 0.
    unsigned Happened()
    {
        ++times_;
        const auto now = std::chrono::steady_clock::now();
        if (reported_ && now - last_ < std::chrono::seconds(1)) return 0;
        reported_ = true;
        last_ = now;
        return std::exchange(times_, 0);
    }

private:
    std::chrono::steady_clock::time_point last_{};
    bool reported_ = false;
    unsigned times_ = 0;
};

}  // namespace

unsigned IoThreadsFor(unsigned cores) { return std::max(2u, cores / 2); }

struct Server::Impl {
    Impl(ServerOptions o, Handler h, QuickHandler q)
        : options(WithIoThreads(std::move(o))), handler(std::move(h)), quick(std::move(q)),
          slots(options.connectionsPerAddress), contexts(MakeContexts(options.ioThreads)),
          acceptor(*contexts.front()), acceptRetry(*contexts.front()), workers(options.workerThreads)
    {
    }

    // One io_context per I/O thread: a thread never contends with the others for its
    // queue or wakes them for work it could do itself, and each connection's handlers run
    // on the one thread of its context.
    static std::vector<std::unique_ptr<net::io_context>> MakeContexts(unsigned count)
    {
        std::vector<std::unique_ptr<net::io_context>> made;
        for (unsigned i = 0; i < count; ++i) {
            made.push_back(std::make_unique<net::io_context>(1));
            // A context makes its reactor (descriptors of its own) on first use: make it
            // now, so that a connection accepted out of descriptors cannot fail to.
            net::steady_timer reactorNow(*made.back());
        }
        return made;
    }

    // The connections go to the I/O threads in turn.
    net::io_context& NextContext() { return *contexts[nextContext++ % contexts.size()]; }

    static ServerOptions WithIoThreads(ServerOptions o)
    {
        if (o.ioThreads == 0) o.ioThreads = IoThreadsFor(std::thread::hardware_concurrency());
        return o;
    }

    // One accept is outstanding at a time, so its handler never runs twice at once.
    void DoAccept()
    {
        acceptor.async_accept(NextContext(), [this](beast::error_code ec, tcp::socket socket) {
            if (ec == net::error::operation_aborted) return;
            if (ec) return AcceptFailed(ec);
            // An answer goes out in several writes (the header, then the file in pieces):
            // without this the last piece waits for the client's delayed ACK, some 40 ms on
            // every request of a kept-alive connection but its first.
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            Admit(std::move(socket));
            if (acceptor.is_open()) DoAccept();
        });
    }

    // Out of descriptors (EMFILE, ENFILE) or memory, accept fails again at once for as
    // long as the connection waits in the queue: the loop pauses instead of spinning.
    void AcceptFailed(beast::error_code ec)
    {
        if (const unsigned times = acceptFailures.Happened())
            WebLog("http: accept failed " + std::to_string(times) + " time(s) since the last report: " + ec.message() +
                   "; trying again every 100 ms");
        acceptRetry.expires_after(std::chrono::milliseconds(100));
        acceptRetry.async_wait([this](beast::error_code error) {
            if (!error && acceptor.is_open()) DoAccept();
        });
    }

    // A connection is served unless its client address holds as many as it may; up to
    // the cap, or past it in the place of a waiting connection, which is closed.
    // Refused ones are answered 503, a few at a time; past those closed at once.
    void Admit(tcp::socket socket)
    {
        const std::string peer = CanonicalAddress(PeerAddress(socket));
        const bool viaProxy = std::find(options.trustedProxies.begin(), options.trustedProxies.end(), peer) !=
                              options.trustedProxies.end();
        AddressConnections::Lease lease;
        if (!viaProxy) {
            auto counted = slots.perAddress.TryAcquire(ClientKey(peer));
            if (!counted) {
                if (const unsigned times = addressCapReached.Happened())
                    WebLog("http: " + peer + " holds " + std::to_string(options.connectionsPerAddress) +
                           " connections, the most one address may; " + std::to_string(times) +
                           " refused since the last report");
                return Refuse(std::move(socket), TooManyFromAddress());
            }
            lease = std::move(*counted);
        }
        if (open >= maxConnections && !MakeRoom()) {
            if (const unsigned times = capReached.Happened())
                WebLog("http: " + std::to_string(maxConnections) + " connections open, the most allowed; " +
                       std::to_string(times) + " more refused since the last report");
            Response busy = ErrorPage(503, "O servidor está atendendo conexões demais. Tente novamente em instantes.");
            busy.SetHeader("Retry-After", "5");
            return Refuse(std::move(socket), std::move(busy));
        }
        ++open;
        std::shared_ptr<Connection>(new Connection(std::move(socket), options, handler, quick, workers, slots,
                                                   std::move(lease), viaProxy),
                                    [this](Connection* c) {
                                        const bool gaveUp = c->SlotGivenUp();
                                        delete c;
                                        --(gaveUp ? closingForRoom : open);
                                    })
            ->Run();
    }

    // Closes the connection that has waited longest, idle for a request or on an
    // unfinished header, so that a newcomer takes its place; false when none waits (every
    // connection is busy with a request). The connections being closed still hold
    // their descriptors for a moment: at most as many as may be refused at once.
    bool MakeRoom()
    {
        if (closingForRoom >= maxRefusing) return false;
        const auto taken = slots.waiting.TakeFirst();
        if (!taken) return false;
        // Its place is the newcomer's from now: it closes whatever it has begun meanwhile.
        ++closingForRoom;
        --open;
        taken->CloseForRoom();
        return true;
    }

    void Refuse(tcp::socket socket, Response answer)
    {
        if (refusing >= maxRefusing) return;
        ++refusing;
        std::shared_ptr<Refusal>(new Refusal(std::move(socket), std::move(answer)), [this](Refusal* r) {
            delete r;
            --refusing;
        })->Run();
    }

    ServerOptions options;
    Handler handler;
    QuickHandler quick;
    std::size_t maxConnections = 0;
    std::size_t maxRefusing = 0;
    // Declared before the io contexts: connections still queued in it when they are
    // destroyed count themselves out here.
    std::atomic<std::size_t> open{0};  // those closed to make room not counted
    std::atomic<std::size_t> closingForRoom{0};
    std::atomic<std::size_t> refusing{0};
    OncePerSecond acceptFailures;
    OncePerSecond capReached;
    OncePerSecond addressCapReached;
    // Declared before the io contexts, like `open`: connections count themselves out.
    ClientSlots slots;
    std::vector<std::unique_ptr<net::io_context>> contexts;
    std::size_t nextContext = 0;  // touched by the one outstanding accept only
    tcp::acceptor acceptor;
    net::steady_timer acceptRetry;
    net::thread_pool workers;
    std::vector<std::thread> threads;
    unsigned short port = 0;
    bool running = false;
};

Server::Server(ServerOptions options, Handler handler, QuickHandler quick)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler), std::move(quick)))
{
}

Server::~Server() { Stop(); }

void Server::Start()
{
    auto& d = *impl_;
    for (auto& proxy : d.options.trustedProxies) {
        const std::string canonical = CanonicalAddress(proxy);
        if (canonical.empty()) throw std::invalid_argument("\"" + proxy + "\" is not an IP address");
        proxy = canonical;
    }
    const std::size_t openFiles = OpenFileLimit();
    d.maxConnections = ConnectionCap(d.options.maxConnections, openFiles);
    d.maxRefusing = RefusedAtOnce(openFiles);
    if (d.maxConnections < d.options.maxConnections)
        WebLog("http: at most " + std::to_string(d.maxConnections) + " connections at once, under the open-file limit of " +
               std::to_string(openFiles));
    const tcp::endpoint endpoint{net::ip::make_address(d.options.address), d.options.port};
    d.acceptor.open(endpoint.protocol());
    d.acceptor.set_option(net::socket_base::reuse_address(true));
    d.acceptor.bind(endpoint);
    d.acceptor.listen(net::socket_base::max_listen_connections);
    d.port = d.acceptor.local_endpoint().port();
    d.DoAccept();
    d.running = true;
    for (auto& context : d.contexts)
        d.threads.emplace_back([context = context.get()] {
            // Runs until Stop, also while no connection has work for this thread.
            const auto guard = net::make_work_guard(*context);
            context->run();
        });
}

void Server::Stop()
{
    auto& d = *impl_;
    if (!d.running) return;
    d.running = false;
    for (auto& context : d.contexts) context->stop();
    // Requests handed to the workers and not yet begun are dropped (their connections
    // close unanswered): only those running are waited for.
    d.workers.stop();
    for (auto& thread : d.threads) thread.join();
    d.threads.clear();
    beast::error_code ec;
    d.acceptor.close(ec);
    d.workers.join();
}

unsigned short Server::Port() const { return impl_->port; }

Server::ConnectionCounts Server::Connections() const
{
    const auto& waiting = impl_->slots.waiting;
    return {impl_->open.load(), waiting.Count(WaitingConnections::Stage::Idle),
            waiting.Count(WaitingConnections::Stage::Header)};
}

}  // namespace vs::http
