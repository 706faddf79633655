#pragma once
// The database sessions that connections borrow for one piece of work (a web request)
// and give back at its end, so that the sessions open on the server follow the work in
// progress and not the number of connection objects: at most `limit` places, lent or
// idle. A borrower gets an idle session opened with the same settings (with the
// statements prepared on it), or a new one while there is a place (an idle session of
// other settings is closed to make it); when every place is taken it waits for one to
// come back, up to `wait`, and then raises EDatabaseError like a failed connect.
//
// Held-up statements (SetHeldUpRoom): a lent session whose statement has been waiting on
// the server longer than `after` (a locked table, a slow plan) gives its place up to a
// borrower who would otherwise wait, and goes on outside the places, up to `room` such
// sessions. So work held up on one table never takes the places that other work needs,
// and the sessions open stay at most `limit` + `room`. When that room is full as well
// and every place is held up too, the database is stuck for now: a borrower fails at
// once instead of holding its thread for the whole wait. A held-up session given back
// keeps a free place (idle) or is closed.
//
// A session given back must have no transaction open (TZConnection rolls back first);
// one closed or lost while lent is discarded, which frees its place. A session idle
// longer than `idleCheck` is asked whether the server still holds it before it is lent
// again, since the server closes sessions idle past its wait_timeout.
//
// A stopping process interrupts the pool: the sessions lent are cut, so that their
// statements fail at once instead of holding the stop up, and borrowing fails at once.
//
// Safe to use from any thread. Every session lent must come back (or be discarded)
// before the pool is destroyed.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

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
    // Up to `room` sessions whose statement has waited longer than `after` leave their
    // places to other borrowers (0, the default: none do).
    void SetHeldUpRoom(std::size_t room, std::chrono::milliseconds after);

    std::unique_ptr<TServerSession> Borrow(const TConnectionSettings& settings);
    // For a process that stops: cuts every session lent (TServerSession::Cut), and from
    // then on Borrow fails at once. Only then: a lent session that lost its connection
    // may have left its descriptor number to another socket of the process, which the
    // cut shuts down too.
    void Interrupt();
    void GiveBack(std::unique_ptr<TServerSession> session);
    void Discard(std::unique_ptr<TServerSession> session);  // closes it

    std::size_t OpenSessions() const;  // lent and idle, held up included
    std::size_t IdleSessions() const;
    std::size_t HeldUpSessions() const;

private:
    struct TIdle {
        std::unique_ptr<TServerSession> session;
        Clock::time_point since;
    };
    struct TLent {
        const TServerSession* session;
        bool heldUp;  // out of the places
    };

    // Under the lock: an idle session of `settings` (the most recently used), else null.
    std::unique_ptr<TServerSession> TakeIdle(const TConnectionSettings& settings, Clock::time_point& since);
    // Under the lock: records `session` as lent on a place.
    std::unique_ptr<TServerSession> Lend(std::unique_ptr<TServerSession> session);
    // Under the lock: forgets `session` as lent; whether it was held up.
    bool Unlend(const TServerSession& session);
    // Under the lock: a session was closed; its place (or its room, when held up) is free.
    void Closed(bool heldUp);
    // Under the lock: whether a lent session on a place has waited past `heldUpAfter_`.
    bool HeldUp(const TLent& lent, Clock::time_point now) const;
    // Under the lock: moves one held-up session out of its place, if the room allows;
    // whether a place came free.
    bool FreeAHeldUpPlace(Clock::time_point now);
    // Under the lock: the room is full and every place is lent to held-up work.
    bool Stuck(Clock::time_point now) const;
    // Under the lock: when a waiting borrower must look again for a statement that has
    // waited long enough to give its place up.
    Clock::time_point NextHeldUpCheck(Clock::time_point now) const;

    std::size_t limit_;
    const std::chrono::milliseconds wait_;
    const std::chrono::milliseconds idleCheck_;
    std::size_t heldUpRoom_ = 0;
    std::chrono::milliseconds heldUpAfter_{0};
    mutable std::mutex mutex_;
    std::condition_variable returned_;
    std::list<TIdle> idle_;  // most recently given back first
    std::vector<TLent> lent_;
    std::size_t placed_ = 0;  // sessions on places: idle, lent, or being opened or checked
    std::size_t heldUp_ = 0;  // lent sessions out of the places
    bool interrupted_ = false;
};

}  // namespace vs
