#pragma once
// One open session on the database server: the client library's handle and the
// prepared statements made on it (StatementCache.h), which belong to that session and
// close with it. A connection opens one of its own or borrows one from a pool
// (ConnectionPool.h). Internal to the data-access layer.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/StatementCache.h"

struct st_mysql;

namespace vs {

// What a session is opened with: two sessions of equal settings are interchangeable.
struct TConnectionSettings {
    std::string HostName;
    int Port = 3306;
    std::string Database;
    std::string User;
    std::string Password;
    int StatementTimeout = 0;  // seconds; 0: no limit

    bool operator==(const TConnectionSettings&) const = default;
};

class TServerSession {
public:
    using Clock = std::chrono::steady_clock;

    // Marks the session at work on the server (a statement or a command waiting for its
    // answer) for as long as it lives, so that the pool can tell a statement held up on
    // the server (a locked table, a slow plan) from one that has just begun.
    class TAtWork {
    public:
        explicit TAtWork(TServerSession& session);
        ~TAtWork();
        TAtWork(const TAtWork&) = delete;
        TAtWork& operator=(const TAtWork&) = delete;

    private:
        TServerSession& session_;
    };

    // Connects (utf8mb4 over TCP, the statement time limit set); raises EDatabaseError
    // when the server cannot be reached or refuses.
    explicit TServerSession(TConnectionSettings settings);
    TServerSession(const TServerSession&) = delete;
    TServerSession& operator=(const TServerSession&) = delete;
    ~TServerSession();  // closes the statements, then the session

    const TConnectionSettings& Settings() const { return settings_; }
    st_mysql* Handle() const { return handle_; }
    TStatementCache& Statements() { return statements_; }

    // Whether the server still answers; a session left idle for long may have been
    // closed by the server (its wait_timeout).
    bool Alive();
    // Undoes the open transaction; false when the server did not do it.
    bool RollBack();

    // When the work in progress began; nothing when the session is not at work. Safe to
    // read from any thread.
    std::optional<Clock::time_point> AtWorkSince() const;
    // Cuts the connection under the session, from any thread: a statement waiting for its
    // answer fails at once as on a lost connection, and the server undoes what the session
    // had not committed.
    void Cut() const;

private:
    TConnectionSettings settings_;
    st_mysql* handle_ = nullptr;
    int socket_ = -1;  // the connection's, read once it is open
    TStatementCache statements_;
    std::atomic<Clock::rep> atWorkSince_{0};  // ticks of Clock; 0: not at work
};

}  // namespace vs
