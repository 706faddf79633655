/*
 * Manages one connection's server session and its transaction state. Connect borrows a session
 * from Pool or opens its own, Disconnect discards it, and Release hands it back after rolling back
 * any open transaction. Every path that needs the server goes through Handle, which refuses work
 * while the transaction is marked Lost and otherwise connects on demand. RunCommand and
 * ExecuteScript send plain-text SQL; when the error code reports a lost connection, ConnectionLost
 * closes the session and rewrites the error to say what became of the work.
 */
#include "platform/db/ZConnection.h"

#include <mysql.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/db/ConnectionPool.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/MySqlStatement.h"
#include "platform/db/ZQuery.h"

namespace vs {
namespace {

constexpr const char* kNoTransaction = "no transaction is open on this connection";
constexpr const char* kTransactionLost =
    "A conexão com o banco de dados caiu durante uma transação, cujas alterações foram desfeitas.";

EDatabaseError ErrorOf(MYSQL* handle) {
    return EDatabaseError(mysql_error(handle), mysql_errno(handle));
}

}  // namespace

TZConnection::~TZConnection() {
    Disconnect();
    // The link is cleared directly rather than through its assignment, so Detach does not edit
    // queries_ while this loop walks it; a query run afterwards finds a null connection and raises
    // instead of touching this object.
    for (TZQuery* query : queries_) query->Connection.connection_ = nullptr;
}

void TZConnection::SetConnected(bool value) {
    if (value)
        Connect();
    else
        Disconnect();
}

TConnectionSettings TZConnection::Settings() const {
    return TConnectionSettings{HostName, Port, Database, User, Password, StatementTimeout};
}

void TZConnection::Connect() {
    if (session_ != nullptr) return;
    session_ = Pool != nullptr ? Pool->Borrow(Settings()) : std::make_unique<TServerSession>(Settings());
}

void TZConnection::Disconnect() {
    if (session_ == nullptr) return;
    // Open turns into Lost so that Handle refuses further work until Rollback or Release ends the
    // transaction; None and Lost stay as they are.
    if (transaction_ == TransactionState::Open) transaction_ = TransactionState::Lost;
    if (Pool != nullptr)
        Pool->Discard(std::move(session_));
    else
        session_.reset();
}

void TZConnection::Release() {
    // A failed rollback disconnects, leaving session_ null, so the GiveBack below is then skipped.
    if (transaction_ == TransactionState::Open) Rollback();
    // A Lost state is forgotten too, so the next piece of work may connect again.
    transaction_ = TransactionState::None;
    if (Pool != nullptr && session_ != nullptr) Pool->GiveBack(std::move(session_));
}

void TZConnection::ExecuteScript(std::string_view script) {
    MYSQL* handle = Handle();
    // Multi-statement mode lasts only for this script; it is switched off again below unless the
    // session was lost.
    if (mysql_set_server_option(handle, MYSQL_OPTION_MULTI_STATEMENTS_ON) != 0) throw ErrorOf(handle);
    std::optional<EDatabaseError> failure;
    int status = mysql_real_query(handle, script.data(), script.size());
    // Each result set is stored and freed so that the next one can be read; a null result while
    // the field count is nonzero means the fetch failed, and the loop ends with that error
    // pending.
    while (status == 0) {
        if (MYSQL_RES* result = mysql_store_result(handle))
            mysql_free_result(result);
        else if (mysql_field_count(handle) != 0)
            break;
        status = mysql_next_result(handle);
    }
    // A status of -1 means no more results; a positive status, or an error left by the break
    // above, is the failure.
    if (status > 0 || mysql_errno(handle) != 0) failure = ErrorOf(handle);
    // A lost session has nothing left to switch the option off on.
    if (!failure || !IsConnectionLost(failure->ErrorCode()))
        mysql_set_server_option(handle, MYSQL_OPTION_MULTI_STATEMENTS_OFF);
    if (failure) {
        if (IsConnectionLost(failure->ErrorCode())) throw ConnectionLost(*failure, TCommand::Read);
        throw *failure;
    }
}

void TZConnection::StartTransaction() {
    if (InTransaction()) throw EDatabaseError("a transaction is already open on this connection");
    // Counted as a read because nothing has been written yet.
    RunCommand("START TRANSACTION", TCommand::Read);
    // The state turns Open only after the server accepted the command.
    transaction_ = TransactionState::Open;
}

// A commit that fails on a live session leaves the transaction open, for Rollback.
void TZConnection::Commit() {
    if (!InTransaction()) throw EDatabaseError(kNoTransaction);
    // As a Commit, a lost answer is reported as OutcomeUnknown; on any failure the line below is
    // skipped, so the state stays Open, or becomes Lost through ConnectionLost.
    RunCommand("COMMIT", TCommand::Commit);
    transaction_ = TransactionState::None;
}

// A lost session has nothing left to undo, and one whose rollback fails is closed, which
// has the server undo the transaction all the same.
void TZConnection::Rollback() {
    if (!InTransaction()) throw EDatabaseError(kNoTransaction);
    // Open implies a live session, since Disconnect turns Open into Lost; a Lost transaction skips
    // the server entirely.
    if (transaction_ == TransactionState::Open && !session_->RollBack()) Disconnect();
    transaction_ = TransactionState::None;
}

void TZConnection::RunCommand(std::string_view sql, TCommand command) {
    MYSQL* handle = Handle();
    {
        const TServerSession::TAtWork atWork(*session_);
        if (mysql_real_query(handle, sql.data(), sql.size()) == 0) return;
    }
    const EDatabaseError error = ErrorOf(handle);
    if (IsConnectionLost(error.ErrorCode())) throw ConnectionLost(error, command);
    throw error;
}

st_mysql* TZConnection::Handle() {
    // Checked before Connect, so a lost transaction never reconnects silently.
    if (transaction_ == TransactionState::Lost) throw EDatabaseError(kTransactionLost, TDatabaseFailure::TransactionLost);
    Connect();
    return session_->Handle();
}

TServerSession& TZConnection::Session() {
    // Called for its Lost check and connect only; the handle it returns is not needed.
    Handle();
    return *session_;
}

TStatementCache::TLease TZConnection::Statement(const std::string& text) {
    st_mysql* handle = Handle();
    return session_->Statements().Acquire(handle, text);
}

void TZConnection::Attach(TZQuery* query) {
    queries_.push_back(query);
}

void TZConnection::Detach(TZQuery* query) {
    queries_.erase(std::remove(queries_.begin(), queries_.end(), query), queries_.end());
}

// inTransaction is read before Disconnect, which would turn Open into Lost. Traces: a Write
// outside a transaction whose answer was lost gives OutcomeUnknown; a Read inside one gives
// TransactionLost; a Read outside one keeps the original error.
EDatabaseError TZConnection::ConnectionLost(const EDatabaseError& error, TCommand command) {
    const bool inTransaction = transaction_ == TransactionState::Open;
    Disconnect();
    const bool commits = command == TCommand::Commit || (command == TCommand::Write && !inTransaction);
    if (commits && IsAnswerLost(error.ErrorCode()))
        return EDatabaseError(error.what(), error.ErrorCode(), TDatabaseFailure::OutcomeUnknown);
    if (inTransaction) return EDatabaseError(error.what(), error.ErrorCode(), TDatabaseFailure::TransactionLost);
    return error;
}

}  // namespace vs
