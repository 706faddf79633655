#pragma once
// A connection to the MariaDB/MySQL server, set up by properties and then opened
// with SetConnected(true) (or Connect()). The session always talks utf8mb4 over TCP.
// A query run on a connection that is not connected connects it first with the
// properties set so far, so a connection that failed or was lost is tried again by
// the next query (never inside a transaction, below). The connection's session on the
// server keeps the prepared statements of the texts its queries run (StatementCache.h).
// Closing the connection (or destroying it, or losing its session) closes them; the
// queries keep what they fetched, and a query whose connection was destroyed raises
// EDatabaseError when it is run.
//
// Pooled: with `Pool` set, the connection borrows its session from that pool when it
// connects, and Release() gives it back at the end of a piece of work (a web request),
// so that many connections share a few sessions; the next query borrows one again,
// maybe another (nothing of the server session but its prepared statements is carried
// from one piece of work to the next). Closing a pooled connection closes its session
// for good, as for any connection.
//
// Transactions: StartTransaction() opens one (connecting first when needed), Commit()
// makes its writes permanent, Rollback() undoes them; TZTransaction (ZTransaction.h)
// ends one on every path of a scope. They do not nest: StartTransaction() raises while
// one is open, Commit() and Rollback() raise when none is. When the session is lost
// (or closed) inside a transaction, the server has undone the transaction's writes:
// the statement that found it raises, and every query and Commit() after it raises
// too, without connecting again, until Rollback() ends the transaction. Rollback()
// itself never fails for a lost session, which has nothing left to undo.
//
// What a lost session did to the work it was given is told by the failure's kind
// (DatabaseError.h). When a COMMIT, or a write outside a transaction, had been sent and
// its answer never came (the client library's "Lost connection" errors, a read time-out
// among them), the server may have applied it all the same: OutcomeUnknown. Otherwise,
// inside a transaction, the server has undone the transaction's writes: TransactionLost.
// Outside one, a command that never left (the session had gone before it was sent), one
// that the server answered with an error of its own (killed, shutting down) and a read
// keep their reported error: nothing was applied. ExecuteScript counts as a read.
//
// One connection serves one thread at a time (the web layer runs one request of a
// session at a time); it is not locked.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DatabaseError.h"
#include "platform/db/ServerSession.h"

struct st_mysql;

namespace vs {

class TZQuery;
class TConnectionPool;

// Accepted for the settings' sake; texts always travel as UTF-8.
enum TZControlsCodePage { cCP_UTF16, cCP_UTF8, cGET_ACP };

class TZConnection {
public:
    TZConnection() = default;
    TZConnection(const TZConnection&) = delete;
    TZConnection& operator=(const TZConnection&) = delete;
    ~TZConnection();

    std::string HostName;
    int Port = 3306;
    std::string Database;
    std::string User;
    std::string Password;
    std::string Protocol;         // accepted and ignored: the client library is linked in
    std::string LibraryLocation;  // accepted and ignored
    TZControlsCodePage ControlsCodePage = cCP_UTF8;
    // Seconds a statement may run before the server stops it with an error (MariaDB's
    // max_statement_time, set when the session opens; a table lock waited on counts);
    // 0: no limit. The client also gives up reading an answer 5 s past it, in case the
    // server itself stalls. Takes effect at the next connect.
    int StatementTimeout = 0;
    // The pool the connection borrows its session from; none: it opens its own. Set it
    // before the connection first connects; the pool must outlive the connection.
    TConnectionPool* Pool = nullptr;

    bool Connected() const { return session_ != nullptr; }
    void SetConnected(bool value);
    void Connect();      // does nothing when connected; raises EDatabaseError on failure
    void Disconnect();   // does nothing when not connected
    // The end of a piece of work: an open transaction is rolled back (the session closed
    // when that fails), a lost one forgotten, so the next work starts with none; a pooled
    // connection gives its session back to the pool.
    void Release();

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return transaction_ != TransactionState::None; }

    // Runs a script of one or more ";"-separated statements with the plain text
    // protocol (schema loading, test set-up). It binds nothing: never build one
    // from outside input, nor start or end a transaction with it. Raises
    // EDatabaseError at the first failing statement.
    void ExecuteScript(std::string_view script);

private:
    friend class TZQuery;
    enum class TransactionState { None, Open, Lost };
    // What a command that lost the session had asked of the server.
    enum class TCommand { Read, Write, Commit };

    st_mysql* Handle();  // connects first when needed; raises inside a lost transaction
    TServerSession& Session();  // the same, as the session
    TStatementCache::TLease Statement(const std::string& text);  // prepared on first use
    void Attach(TZQuery* query);
    void Detach(TZQuery* query);
    // After the server went away while running `command`: closes, so that the next use
    // reconnects, and gives the error to raise in place of `error`, with what became of
    // the work (above).
    EDatabaseError ConnectionLost(const EDatabaseError& error, TCommand command);
    void RunCommand(std::string_view sql, TCommand command);
    TConnectionSettings Settings() const;

    std::unique_ptr<TServerSession> session_;
    TransactionState transaction_ = TransactionState::None;
    std::vector<TZQuery*> queries_;
};

}  // namespace vs
