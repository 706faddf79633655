/*
 * Keeps a bounded set of database sessions shared between threads under one mutex. placed_ counts
 * places in use: idle sessions, lent ones and those being opened, checked or closed outside the
 * lock. limit_ caps it. A lent session at work on one statement for heldUpAfter_ may be marked
 * held up. That moves it from placed_ to heldUp_, at most heldUpRoom_ of them, so a waiting Borrow
 * gets its place. Borrow reuses a matching idle session, opens a new one, or waits on returned_.
 * The mutators and Interrupt signal returned_. Sessions are opened, checked and closed with the
 * lock released, their place reserved first.
 */
#include "platform/db/ConnectionPool.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/db/DatabaseError.h"

namespace vs {

// A limit of 0 is raised to 1, so Borrow never waits on a pool that can hold nothing.
TConnectionPool::TConnectionPool(std::size_t limit, std::chrono::milliseconds wait,
                                 std::chrono::milliseconds idleCheck)
    : limit_(std::max<std::size_t>(limit, 1)), wait_(wait), idleCheck_(idleCheck) {}

TConnectionPool::~TConnectionPool() = default;

void TConnectionPool::SetLimit(std::size_t limit) {
    std::lock_guard lock(mutex_);
    limit_ = std::max<std::size_t>(limit, 1);
    // Waiters wake to look again: a raised limit may free a place at once, and a lowered one takes
    // effect as sessions come back.
    returned_.notify_all();
}

std::size_t TConnectionPool::Limit() const {
    std::lock_guard lock(mutex_);
    return limit_;
}

void TConnectionPool::SetHeldUpRoom(std::size_t room, std::chrono::milliseconds after) {
    std::lock_guard lock(mutex_);
    heldUpRoom_ = room;
    heldUpAfter_ = after;
    returned_.notify_all();
}

std::unique_ptr<TServerSession> TConnectionPool::TakeIdle(const TConnectionSettings& settings,
                                                          Clock::time_point& since) {
    // Takes the first match. GiveBack fills the list from the front, so the most recently returned
    // session with these settings is reused.
    const auto found = std::find_if(idle_.begin(), idle_.end(),
                                    [&](const TIdle& idle) { return idle.session->Settings() == settings; });
    if (found == idle_.end()) return nullptr;
    auto session = std::move(found->session);
    since = found->since;
    idle_.erase(found);
    return session;
}

std::unique_ptr<TServerSession> TConnectionPool::Lend(std::unique_ptr<TServerSession> session) {
    // Each lent session is recorded by address, so GiveBack and Discard can learn whether it was
    // marked held up.
    lent_.push_back(TLent{session.get(), false});
    return session;
}

bool TConnectionPool::Unlend(const TServerSession& session) {
    const auto found =
        std::find_if(lent_.begin(), lent_.end(), [&](const TLent& lent) { return lent.session == &session; });
    if (found == lent_.end()) return false;
    // A session not found among the lent ones counts as not held up.
    const bool heldUp = found->heldUp;
    lent_.erase(found);
    return heldUp;
}

void TConnectionPool::Closed(bool heldUp) {
    // A held-up session frees its held-up slot; any other session frees its place.
    if (heldUp)
        --heldUp_;
    else
        --placed_;
    returned_.notify_one();
}

bool TConnectionPool::HeldUp(const TLent& lent, Clock::time_point now) const {
    const auto since = lent.session->AtWorkSince();
    // With heldUpAfter_ 30 s, an unmarked session at work since 31 s ago qualifies; one idle
    // between statements never does.
    return !lent.heldUp && since && now - *since >= heldUpAfter_;
}

bool TConnectionPool::FreeAHeldUpPlace(Clock::time_point now) {
    // With heldUpRoom_ 2 and two sessions already marked, no more places are freed this way.
    if (heldUp_ >= heldUpRoom_) return false;
    const auto found = std::find_if(lent_.begin(), lent_.end(), [&](const TLent& lent) { return HeldUp(lent, now); });
    if (found == lent_.end()) return false;
    found->heldUp = true;
    ++heldUp_;
    // The marked session keeps running but leaves placed_, so the next turn of Borrow's loop can
    // open a new one.
    --placed_;
    return true;
}

bool TConnectionPool::Stuck(Clock::time_point now) const {
    if (heldUpRoom_ == 0 || heldUp_ < heldUpRoom_) return false;
    // Not while a session is opened, checked or closed outside the lock: it is about to
    // serve other work or to leave room.
    const auto heldUpLent = std::count_if(lent_.begin(), lent_.end(), [](const TLent& lent) { return lent.heldUp; });
    // Counts that disagree mean a place is reserved for work outside the lock.
    if (lent_.size() + idle_.size() != placed_ + heldUp_ || static_cast<std::size_t>(heldUpLent) != heldUp_)
        return false;
    return std::all_of(lent_.begin(), lent_.end(),
                       [&](const TLent& lent) { return lent.heldUp || HeldUp(lent, now); });
}

// A session that is not at work now may begin a statement at any moment: it is looked at
// again at most `heldUpAfter_` from now.
TConnectionPool::Clock::time_point TConnectionPool::NextHeldUpCheck(Clock::time_point now) const {
    // Without held-up room no place is ever freed by time, so only the deadline bounds the wait.
    if (heldUpRoom_ == 0) return Clock::time_point::max();
    Clock::time_point next = now + heldUpAfter_;
    for (const TLent& lent : lent_) {
        const auto since = lent.session->AtWorkSince();
        // With heldUpAfter_ 10 s and a session at work since 4 s ago, the next check comes in 6 s.
        if (!lent.heldUp && since && *since + heldUpAfter_ > now) next = std::min(next, *since + heldUpAfter_);
    }
    return next;
}

std::unique_ptr<TServerSession> TConnectionPool::Borrow(const TConnectionSettings& settings) {
    // The deadline is fixed once, so wake-ups never extend the wait.
    const auto deadline = Clock::now() + wait_;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (interrupted_)
            throw EDatabaseError("O servidor está sendo encerrado.", TDatabaseFailure::NoConnectionFree);
        Clock::time_point since;
        if (auto session = TakeIdle(settings, since)) {
            // A session returned within idleCheck_ is lent without a liveness round-trip.
            if (Clock::now() - since <= idleCheck_) return Lend(std::move(session));
            lock.unlock();
            // The lock is released for the check. The session is out of idle_ but still counted in
            // placed_, so no one else takes its place.
            const bool alive = session->Alive();
            if (!alive) session.reset();  // the server let it go: close our end, then look again
            lock.lock();
            if (alive) return Lend(std::move(session));
            // The dead session's place is released and the loop looks again, maybe finding another
            // idle session.
            Closed(false);
            continue;
        }
        std::unique_ptr<TServerSession> stale;  // an idle session of other settings, closed to make room
        // When the pool is full of sessions for other settings, the oldest idle one is given up.
        // Its place passes to the new session below.
        if (placed_ >= limit_ && !idle_.empty()) {
            stale = std::move(idle_.back().session);
            idle_.pop_back();
            --placed_;
        }
        if (placed_ < limit_) {
            // Reserved before unlocking, so concurrent borrowers cannot overshoot limit_.
            ++placed_;
            lock.unlock();
            stale.reset();
            std::unique_ptr<TServerSession> session;
            try {
                session = std::make_unique<TServerSession>(settings);
            } catch (...) {
                lock.lock();
                // A failed open gives back its reserved place, and the error passes to the caller.
                Closed(false);
                throw;
            }
            lock.lock();
            return Lend(std::move(session));
        }
        const auto now = Clock::now();
        // A place freed from a held-up session is taken on the next turn of the loop.
        if (FreeAHeldUpPlace(now)) continue;
        // These two happen in service; their kind tells the user the database is too busy.
        if (Stuck(now))
            throw EDatabaseError("O banco de dados não está atendendo: todas as " + std::to_string(placed_ + heldUp_) +
                                 " conexões aguardam comandos demorados.",
                                 TDatabaseFailure::NoConnectionFree);
        // Checked after the freeing attempts, so a place that appears at the last moment is still
        // used.
        if (now >= deadline)
            throw EDatabaseError("Nenhuma conexão com o banco de dados ficou livre em " +
                                 std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait_).count()) +
                                 " s: todas as " + std::to_string(limit_) + " estão em uso.",
                                 TDatabaseFailure::NoConnectionFree);
        // Wakes on a signal, at the deadline, or when a lent session may next become held up.
        returned_.wait_until(lock, std::min(deadline, NextHeldUpCheck(now)));
    }
}

void TConnectionPool::Interrupt() {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    // Cuts every lent session so its borrower's statement ends; idle sessions stay, and later
    // Borrow calls fail at once.
    for (const TLent& lent : lent_) lent.session->Cut();
    returned_.notify_all();
}

void TConnectionPool::GiveBack(std::unique_ptr<TServerSession> session) {
    if (!session) return;
    std::unique_lock lock(mutex_);
    const bool heldUp = Unlend(*session);
    // A normal session already owns its place, so it stays while placed_ is within the limit. A
    // held-up one needs a free place. With limit 5 and placed_ at 5, a normal session stays and a
    // held-up one is closed.
    if (heldUp ? placed_ < limit_ : placed_ <= limit_) {
        if (heldUp) {
            --heldUp_;
            ++placed_;
        }
        // Pushed to the front with the current time, so the back of idle_ always holds the oldest
        // session.
        idle_.push_front(TIdle{std::move(session), Clock::now()});
        returned_.notify_one();
        return;
    }
    // The limit was lowered meanwhile, or a held-up session finds every place taken.
    lock.unlock();
    session.reset();
    lock.lock();
    Closed(heldUp);
}

void TConnectionPool::Discard(std::unique_ptr<TServerSession> session) {
    if (!session) return;
    std::unique_lock lock(mutex_);
    const bool heldUp = Unlend(*session);
    lock.unlock();
    // Never reused: the session closes outside the lock, then its place or held-up slot is
    // released.
    session.reset();
    lock.lock();
    Closed(heldUp);
}

std::size_t TConnectionPool::OpenSessions() const {
    std::lock_guard lock(mutex_);
    // Held-up sessions are still open, so they are counted too.
    return placed_ + heldUp_;
}

std::size_t TConnectionPool::IdleSessions() const {
    std::lock_guard lock(mutex_);
    return idle_.size();
}

std::size_t TConnectionPool::HeldUpSessions() const {
    std::lock_guard lock(mutex_);
    return heldUp_;
}

}  // namespace vs
