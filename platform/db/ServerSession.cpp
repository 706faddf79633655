#include "platform/db/ServerSession.h"

#include <mysql.h>
#include <sys/socket.h>

#include <mutex>
#include <string>

#include "platform/db/DatabaseError.h"

namespace vs {
namespace {

constexpr unsigned connectTimeoutSeconds = 10;
constexpr unsigned readWriteTimeoutSeconds = 60;
// How long past the statement time limit the client waits for the server's answer.
constexpr unsigned readTimeoutMarginSeconds = 5;
constexpr unsigned erUnknownSystemVariable = 1193;

// mysql_init initialises the library itself, but not safely from several threads.
void InitLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

const char* OrNull(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

void SetOptions(MYSQL* handle, int statementTimeout) {
    const unsigned protocol = MYSQL_PROTOCOL_TCP;
    const my_bool reconnect = 0;  // a lost session is reopened by the next query, not mid-statement
    const unsigned readTimeout = statementTimeout > 0
                                     ? static_cast<unsigned>(statementTimeout) + readTimeoutMarginSeconds
                                     : readWriteTimeoutSeconds;
    mysql_options(handle, MYSQL_OPT_PROTOCOL, &protocol);
    mysql_options(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeoutSeconds);
    mysql_options(handle, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    mysql_options(handle, MYSQL_OPT_WRITE_TIMEOUT, &readWriteTimeoutSeconds);
    mysql_options(handle, MYSQL_OPT_RECONNECT, &reconnect);
}

EDatabaseError ErrorOf(MYSQL* handle) {
    return EDatabaseError(mysql_error(handle), mysql_errno(handle));
}

// The server's own limit on each statement of the session. A server that does not know
// the variable (MySQL) keeps only the client's read time-out.
void LimitStatementTime(MYSQL* handle, int seconds) {
    if (seconds <= 0) return;
    const std::string set = "SET SESSION max_statement_time = " + std::to_string(seconds);
    if (mysql_real_query(handle, set.data(), set.size()) != 0 && mysql_errno(handle) != erUnknownSystemVariable)
        throw ErrorOf(handle);
}

}  // namespace

TServerSession::TServerSession(TConnectionSettings settings) : settings_(std::move(settings)) {
    InitLibraryOnce();
    MYSQL* handle = mysql_init(nullptr);
    if (handle == nullptr) throw EDatabaseError("not enough memory to open a database connection");
    SetOptions(handle, settings_.StatementTimeout);
    const auto port = static_cast<unsigned>(settings_.Port);
    try {
        if (mysql_real_connect(handle, OrNull(settings_.HostName), settings_.User.c_str(), settings_.Password.c_str(),
                               OrNull(settings_.Database), port, nullptr, 0) == nullptr)
            throw ErrorOf(handle);
        LimitStatementTime(handle, settings_.StatementTimeout);
    } catch (...) {
        mysql_close(handle);
        throw;
    }
    handle_ = handle;
    socket_ = static_cast<int>(mysql_get_socket(handle));
}

TServerSession::~TServerSession() {
    statements_.Clear();
    mysql_close(handle_);
}

bool TServerSession::Alive() {
    return mysql_ping(handle_) == 0;
}

bool TServerSession::RollBack() {
    const TAtWork atWork(*this);
    return mysql_real_query(handle_, "ROLLBACK", 8) == 0;
}

std::optional<TServerSession::Clock::time_point> TServerSession::AtWorkSince() const {
    const Clock::rep since = atWorkSince_.load(std::memory_order_relaxed);
    if (since == 0) return std::nullopt;
    return Clock::time_point(Clock::duration(since));
}

void TServerSession::Cut() const {
    // Shutting the socket down (not closing it) leaves the descriptor to its owner, who
    // may be reading it at this moment.
    ::shutdown(socket_, SHUT_RDWR);
}

TServerSession::TAtWork::TAtWork(TServerSession& session) : session_(session) {
    session_.atWorkSince_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

TServerSession::TAtWork::~TAtWork() {
    session_.atWorkSince_.store(0, std::memory_order_relaxed);
}

}  // namespace vs
