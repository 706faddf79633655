#pragma once
// The database sessions that connections borrow for one piece of work (a web request)
// and give back at its end, so that the sessions open on the server follow the work in
// progress and not the number of connection objects: at most `limit` are open at once,
// lent or idle. A borrower gets an idle session opened with the same settings (with the
// statements prepared on it), or a new one while there is room (an idle session of
// other settings is closed to make it); when every place is taken it waits for one to
// come back, up to `wait`, and then raises EDatabaseError like a failed connect.
//
// A session given back must have no transaction open (TZConnection rolls back first);
// one closed or lost while lent is discarded, which frees its place. A session idle
// longer than `idleCheck` is asked whether the server still holds it before it is lent
// again, since the server closes sessions idle past its wait_timeout.
//
// Safe to use from any thread. Every session lent must come back (or be discarded)
// before the pool is destroyed.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>

#include "platform/db/ServerSession.h"

namespace vs {

class TConnectionPool {
public:
    using Clock = std::chrono::steady_clock;

    explicit TConnectionPool(std::size_t limit = 16, std::chrono::milliseconds wait = std::chrono::seconds(10),
                             std::chrono::milliseconds idleCheck = std::chrono::seconds(60));
    TConnectionPool(const TConnectionPool&) = delete;
    TConnectionPool& operator=(const TConnectionPool&) = delete;
    ~TConnectionPool();  // closes the idle sessions

    void SetLimit(std::size_t limit);  // at least 1; sessions open beyond it close as they come back
    std::size_t Limit() const;

    std::unique_ptr<TServerSession> Borrow(const TConnectionSettings& settings);
    void GiveBack(std::unique_ptr<TServerSession> session);
    void Discard(std::unique_ptr<TServerSession> session);  // closes it

    std::size_t OpenSessions() const;  // lent and idle
    std::size_t IdleSessions() const;

private:
    struct TIdle {
        std::unique_ptr<TServerSession> session;
        Clock::time_point since;
    };

    // Under the lock: an idle session of `settings` (the most recently used), else null.
    std::unique_ptr<TServerSession> TakeIdle(const TConnectionSettings& settings, Clock::time_point& since);
    void PlaceFreed();  // under the lock: one fewer open

    std::size_t limit_;
    const std::chrono::milliseconds wait_;
    const std::chrono::milliseconds idleCheck_;
    mutable std::mutex mutex_;
    std::condition_variable returned_;
    std::list<TIdle> idle_;  // most recently given back first
    std::size_t open_ = 0;
};

}  // namespace vs
