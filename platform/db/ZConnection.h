#pragma once
// A connection to the MariaDB/MySQL server, set up by properties and then opened
// with SetConnected(true) (or Connect()). The session always talks utf8mb4 over TCP.
// A query run on a connection that is not connected connects it first with the
// properties set so far, so a connection that failed once is tried again by the
// next query. Closing the connection (or destroying it) releases the prepared
// statements of its queries; the queries keep what they fetched, and a query whose
// connection was destroyed raises EDatabaseError when it is run.
//
// One connection serves one thread at a time (the web layer runs one request of a
// session at a time); it is not locked.

#include <string>
#include <string_view>
#include <vector>

struct st_mysql;

namespace vs {

class TZQuery;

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

    bool Connected() const { return handle_ != nullptr; }
    void SetConnected(bool value);
    void Connect();      // does nothing when connected; raises EDatabaseError on failure
    void Disconnect();   // does nothing when not connected

    // Runs a script of one or more ";"-separated statements with the plain text
    // protocol (schema loading, test set-up). It binds nothing: never build one
    // from outside input. Raises EDatabaseError at the first failing statement.
    void ExecuteScript(std::string_view script);

private:
    friend class TZQuery;
    st_mysql* Handle();  // connects first when needed
    void Attach(TZQuery* query);
    void Detach(TZQuery* query);
    void ConnectionLost();  // after the server went away: close, so the next use reconnects

    st_mysql* handle_ = nullptr;
    std::vector<TZQuery*> queries_;
};

}  // namespace vs
