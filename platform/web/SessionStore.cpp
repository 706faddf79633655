/*
 * Implements the session lock as a busy flag and waiter count under a per-session mutex, and the
 * store as a map from id to session under its own mutex, kept in step with two indexes: anonymous
 * sessions and each user's sessions. Sessions leave the map under the store mutex but are ended
 * afterwards, outside it, while their own lock is held. Eviction, per-user surplus and reaping
 * take a session only through TryLock, so none of them ends a session a request holds.
 */
#include "platform/web/SessionStore.h"

#include <algorithm>
#include <vector>

namespace vs {

bool TBrowserSession::Lock(std::chrono::milliseconds timeout, std::chrono::milliseconds poll,
                           std::size_t maxWaiters)
{
    const auto deadline = Clock::now() + timeout;
    std::unique_lock lock(mutex_);
    // The refusal comes before this caller counts as a waiter and applies only while the session
    // is busy, so a free session is taken even past the bound.
    if (busy_ && waiters_ >= maxWaiters) return false;
    ++waiters_;
    while (busy_) {
        const auto now = Clock::now();
        if (now >= deadline) {
            --waiters_;
            return false;
        }
        // Each wait lasts at most `poll`, so the deadline is checked even when no Unlock notifies;
        // a spurious wake-up just loops back to the busy check.
        freed_.wait_for(lock, std::min<Clock::duration>(poll, deadline - now));
    }
    --waiters_;
    busy_ = true;
    return true;
}

bool TBrowserSession::TryLock()
{
    std::lock_guard lock(mutex_);
    if (busy_) return false;
    busy_ = true;
    return true;
}

void TBrowserSession::Unlock()
{
    {
        std::lock_guard lock(mutex_);
        busy_ = false;
    }
    // Notifies after the mutex is released, and only one waiter, since only one of them can take
    // the session.
    freed_.notify_one();
}

bool TBrowserSession::Admits(std::string_view secret) const
{
    std::lock_guard lock(mutex_);
    // Each byte is XORed and ORed into one mask with no early exit; lengths must match, and an
    // empty stored secret admits nothing.
    if (secret.size() != secret_.size() || secret_.empty()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < secret.size(); ++i)
        difference |= static_cast<unsigned char>(secret[i] ^ secret_[i]);
    return difference == 0;
}

std::string TBrowserSession::Secret() const
{
    std::lock_guard lock(mutex_);
    return secret_;
}

void TBrowserSession::Rekey(std::string id, std::string secret)
{
    application_.SetSessionId(std::move(id));
    std::lock_guard lock(mutex_);
    secret_ = std::move(secret);
}

void TBrowserSession::End()
{
    // Repeated calls free the forms once; the flag also lets a request that later takes the lock
    // see Ended().
    if (ended_) return;
    ended_ = true;
    TCurrentApplicationScope scope(&application_);
    application_.FreeAll();
}

std::string TBrowserSession::SignedInUser() const
{
    const TIWUserSessionBase* data = application_.Data();
    return data != nullptr ? data->SignedInUser() : std::string();
}

bool TBrowserSession::IdleLongerThan(std::chrono::milliseconds timeout, Clock::time_point now) const
{
    // lastAccess_ holds raw steady_clock ticks so that it can be atomic. The comparison is strict,
    // so a session idle for exactly the time-out has not expired.
    return now - Clock::time_point(Clock::duration(lastAccess_.load())) > timeout;
}

TSessionStore::~TSessionStore()
{
    // The reaper stops first, so no round runs while EndAll ends the sessions.
    StopReaper();
    EndAll();
}

std::shared_ptr<TBrowserSession> TSessionStore::Find(const std::string& id) const
{
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : it->second;
}

bool TSessionStore::TryAdd(std::shared_ptr<TBrowserSession> session)
{
    std::shared_ptr<TBrowserSession> evicted;
    {
        std::lock_guard lock(mutex_);
        // At the limit, one anonymous session leaves the map for each new one, so the count stays
        // at maxSessions; with none to take, nothing is added.
        if (sessions_.size() >= limits_.maxSessions) {
            evicted = TakeAnonymousForRoom();
            if (!evicted) return false;
        }
        anonymous_.Add(session);
        sessions_.emplace(session->Id(), std::move(session));
    }
    // The evicted session is still locked by the TryLock in TakeAnonymousForRoom; the guard
    // releases that lock after End, outside the store mutex.
    if (evicted) {
        // A request that waits for it finds it ended and starts afresh.
        TSessionGuard guard(*evicted);
        evicted->End();
    }
    return true;
}

std::shared_ptr<TBrowserSession> TSessionStore::TakeAnonymousForRoom()
{
    using TVerdict = TAnonymousSessions::TVerdict;
    // A session in use is skipped, a free one with no user is taken still locked, and one found
    // signed in is unlocked and unlisted.
    auto taken = anonymous_.TakeFirst([](TBrowserSession& session) {
        if (!session.TryLock()) return TVerdict::Skip;  // a request is using it
        if (!session.SignedIn()) return TVerdict::Take;
        session.Unlock();  // signed in by a request that has not stamped it yet
        return TVerdict::Unlist;
    });
    if (taken) sessions_.erase(taken->Id());
    return taken;
}

std::vector<std::shared_ptr<TBrowserSession>> TSessionStore::TakeSurplusOf(const std::string& user)
{
    std::vector<std::shared_ptr<TBrowserSession>> taken;
    const auto sessions = users_.Of(user);
    std::size_t held = sessions.size();
    // The bound is at least 1, so sessionsPerUser 0 still leaves one session. Example: bound 2,
    // four held, the longest idle busy: the loop skips it and takes the next two.
    for (auto it = sessions.begin(); it != sessions.end() && held > std::max<std::size_t>(limits_.sessionsPerUser, 1);
         ++it) {
        TBrowserSession& session = **it;
        if (!session.TryLock()) continue;  // a request is using it: the one that signed in, or another
        users_.Remove(session);
        sessions_.erase(session.Id());
        taken.push_back(*it);
        --held;
    }
    return taken;
}

void TSessionStore::Remove(const std::string& id)
{
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    anonymous_.Remove(*it->second);
    users_.Remove(*it->second);
    sessions_.erase(it);
}

void TSessionStore::Touch(TBrowserSession& session)
{
    session.Touch();
    // Read before the store mutex is taken; the user comes from the user session, which the
    // caller's session lock guards.
    const std::string user = session.SignedInUser();
    std::vector<std::shared_ptr<TBrowserSession>> surplus;
    {
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(session.Id());
        if (it == sessions_.end()) return;
        if (user.empty()) {
            users_.Remove(session);
            // A set anonymousPlace_ means the session is listed: its place is refreshed; otherwise
            // it is listed again, for instance after it was unlisted or its user signed out.
            if (session.anonymousPlace_) anonymous_.Touched(session);
            else anonymous_.Add(it->second);
            return;
        }
        anonymous_.Remove(session);
        // The caller holds this session, so TryLock skips it and the surplus comes from the user's
        // other sessions.
        if (users_.Touched(it->second, user) > limits_.sessionsPerUser) surplus = TakeSurplusOf(user);
    }
    for (const auto& ended : surplus) {
        // A request that waits for it finds it ended, as one that comes later finds no
        // session: both are answered as for an expired session.
        TSessionGuard guard(*ended);
        ended->End();
    }
}

void TSessionStore::Rekey(TBrowserSession& session, std::string id, std::string secret)
{
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(session.Id());
    if (it == sessions_.end()) return;
    // The entry is moved out before the id changes, because the map key is the session's id; the
    // same shared pointer goes back under the new id.
    auto shared = std::move(it->second);
    sessions_.erase(it);
    session.Rekey(id, std::move(secret));
    sessions_.emplace(std::move(id), std::move(shared));
}

std::size_t TSessionStore::Count() const
{
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

bool TSessionStore::Expired(const TBrowserSession& session, TBrowserSession::Clock::time_point now) const
{
    return session.IdleLongerThan(session.SignedIn() ? limits_.timeout : limits_.anonymousTimeout, now);
}

void TSessionStore::ReapExpired()
{
    // Whether a session signed in is known only under its lock: gather those idle past
    // the shorter time-out, then decide one by one.
    const auto shortest = std::min(limits_.timeout, limits_.anonymousTimeout);
    std::vector<std::shared_ptr<TBrowserSession>> candidates;
    {
        std::lock_guard lock(mutex_);
        const auto now = TBrowserSession::Clock::now();
        for (const auto& [id, session] : sessions_)
            if (session->IdleLongerThan(shortest, now)) candidates.push_back(session);
    }
    for (const auto& session : candidates) {
        if (!session->TryLock()) continue;  // a request is using it: not idle after all
        TSessionGuard guard(*session);
        // Checked again under the lock with a fresh time, since a request may have used the
        // session or signed it in after it was gathered.
        if (!Expired(*session, TBrowserSession::Clock::now())) continue;
        // Taken out of the store before End, so no new request finds it while its forms are freed.
        Remove(session->Id());
        session->End();
    }
}

void TSessionStore::StartReaper(std::chrono::milliseconds interval, std::function<void()> afterRound)
{
    stopping_ = false;
    reaper_ = std::thread([this, interval, afterRound = std::move(afterRound)] {
        std::unique_lock lock(reaperMutex_);
        while (!stopping_) {
            // The predicate covers a stop requested before the wait began as well as spurious
            // wake-ups.
            reaperWake_.wait_for(lock, interval, [this] { return stopping_; });
            if (stopping_) break;
            // The round runs without reaperMutex_, so StopReaper can set stopping_ at once; it
            // then waits in join for the round to end.
            lock.unlock();
            ReapExpired();
            if (afterRound) afterRound();
            lock.lock();
        }
    });
}

void TSessionStore::StopReaper()
{
    {
        std::lock_guard lock(reaperMutex_);
        stopping_ = true;
    }
    reaperWake_.notify_all();
    // joinable makes StopReaper harmless when the reaper never started or was already joined, as
    // happens when the destructor calls it again.
    if (reaper_.joinable()) reaper_.join();
}

void TSessionStore::EndAll()
{
    std::unordered_map<std::string, std::shared_ptr<TBrowserSession>> sessions;
    {
        std::lock_guard lock(mutex_);
        // The swap empties the store under its mutex, so Find returns nothing while the sessions
        // are ended outside it.
        sessions.swap(sessions_);
        anonymous_.Clear();
        users_.Clear();
    }
    for (auto& [id, session] : sessions) {
        // Waits up to a minute per session, checking every 100 ms, for a running request to
        // finish; a session still held then is skipped and not ended.
        if (!session->Lock(std::chrono::milliseconds(60000), std::chrono::milliseconds(100))) continue;
        TSessionGuard guard(*session);
        session->End();
    }
}

}  // namespace vs
