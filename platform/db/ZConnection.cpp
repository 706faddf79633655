#include "platform/db/ZConnection.h"

#include <mysql.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>

#include "platform/db/DatabaseError.h"
#include "platform/db/MySqlStatement.h"
#include "platform/db/ZQuery.h"

namespace vs {
namespace {

constexpr unsigned connectTimeoutSeconds = 10;
constexpr unsigned readWriteTimeoutSeconds = 60;
// How long past the statement time limit the client waits for the server's answer.
constexpr unsigned readTimeoutMarginSeconds = 5;
constexpr unsigned erUnknownSystemVariable = 1193;

constexpr const char* kNoTransaction = "no transaction is open on this connection";
constexpr const char* kTransactionLost = "the connection was lost inside a transaction, whose changes were undone";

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

TZConnection::~TZConnection() {
    Disconnect();
    for (TZQuery* query : queries_) query->Connection.connection_ = nullptr;
}

void TZConnection::SetConnected(bool value) {
    if (value)
        Connect();
    else
        Disconnect();
}

void TZConnection::Connect() {
    if (handle_ != nullptr) return;
    InitLibraryOnce();
    MYSQL* handle = mysql_init(nullptr);
    if (handle == nullptr) throw EDatabaseError("not enough memory to open a database connection");
    SetOptions(handle, StatementTimeout);
    const auto port = static_cast<unsigned>(Port);
    try {
        if (mysql_real_connect(handle, OrNull(HostName), User.c_str(), Password.c_str(), OrNull(Database), port,
                               nullptr, 0) == nullptr)
            throw ErrorOf(handle);
        LimitStatementTime(handle, StatementTimeout);
    } catch (...) {
        mysql_close(handle);
        throw;
    }
    handle_ = handle;
}

void TZConnection::Disconnect() {
    if (handle_ == nullptr) return;
    if (transaction_ == TransactionState::Open) transaction_ = TransactionState::Lost;
    statements_.Clear();
    mysql_close(handle_);
    handle_ = nullptr;
}

void TZConnection::ExecuteScript(std::string_view script) {
    MYSQL* handle = Handle();
    if (mysql_set_server_option(handle, MYSQL_OPTION_MULTI_STATEMENTS_ON) != 0) throw ErrorOf(handle);
    std::optional<EDatabaseError> failure;
    int status = mysql_real_query(handle, script.data(), script.size());
    while (status == 0) {
        if (MYSQL_RES* result = mysql_store_result(handle))
            mysql_free_result(result);
        else if (mysql_field_count(handle) != 0)
            break;
        status = mysql_next_result(handle);
    }
    if (status > 0 || mysql_errno(handle) != 0) failure = ErrorOf(handle);
    if (!failure || !IsConnectionLost(failure->ErrorCode()))
        mysql_set_server_option(handle, MYSQL_OPTION_MULTI_STATEMENTS_OFF);
    if (failure) {
        if (IsConnectionLost(failure->ErrorCode())) ConnectionLost();
        throw *failure;
    }
}

void TZConnection::StartTransaction() {
    if (InTransaction()) throw EDatabaseError("a transaction is already open on this connection");
    RunCommand("START TRANSACTION");
    transaction_ = TransactionState::Open;
}

// A commit that fails on a live session leaves the transaction open, for Rollback.
void TZConnection::Commit() {
    if (!InTransaction()) throw EDatabaseError(kNoTransaction);
    RunCommand("COMMIT");
    transaction_ = TransactionState::None;
}

// A lost session has nothing left to undo, and one whose rollback fails is closed, which
// has the server undo the transaction all the same.
void TZConnection::Rollback() {
    if (!InTransaction()) throw EDatabaseError(kNoTransaction);
    if (transaction_ == TransactionState::Open && mysql_real_query(handle_, "ROLLBACK", 8) != 0) Disconnect();
    transaction_ = TransactionState::None;
}

void TZConnection::RunCommand(std::string_view sql) {
    MYSQL* handle = Handle();
    if (mysql_real_query(handle, sql.data(), sql.size()) == 0) return;
    const EDatabaseError error = ErrorOf(handle);
    if (IsConnectionLost(error.ErrorCode())) ConnectionLost();
    throw error;
}

st_mysql* TZConnection::Handle() {
    if (transaction_ == TransactionState::Lost) throw EDatabaseError(kTransactionLost);
    Connect();
    return handle_;
}

TStatementCache::TLease TZConnection::Statement(const std::string& text) {
    return statements_.Acquire(Handle(), text);
}

void TZConnection::Attach(TZQuery* query) {
    queries_.push_back(query);
}

void TZConnection::Detach(TZQuery* query) {
    queries_.erase(std::remove(queries_.begin(), queries_.end(), query), queries_.end());
}

void TZConnection::ConnectionLost() {
    Disconnect();
}

}  // namespace vs
