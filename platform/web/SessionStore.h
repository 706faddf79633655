#pragma once
// The browser sessions of the process: each holds its web application, the secret that
// its browser's cookie must carry, a lock that lets one request of the session run at a
// time, and the time of its last request. A reaper thread frees, every interval, the
// sessions idle longer than their time-out
// (their destroy handlers run on the reaper's thread, with the session bound to it).
//
// A new session is only a shell (its id, its lock and its clock: a few hundred bytes)
// until its first request starts it (the server controller's OnNewSession and the main
// form); a flood of new sessions that are never visited costs little. The store holds
// at most `maxSessions`; a session whose user has not signed in ends after the shorter
// anonymous time-out. When the store is full, a new session takes the place of a session
// nobody signed in to: the idlest of the client address holding the most of them
// (AnonymousSessions.h), so that a flood of shells never keeps a new visitor from the
// sign-in page, nor ends the session of one who is typing into it; signed-in sessions are
// never ended for room. One user holds at most `sessionsPerUser` sessions: when a request
// signs him in to one more, his session idle longest ends (UserSessions.h), so that one
// account signing in again and again never fills the store.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "platform/web/AnonymousSessions.h"
#include "platform/web/IWApplication.h"
#include "platform/web/UserSessions.h"

namespace vs {

class TBrowserSession {
public:
    using Clock = std::chrono::steady_clock;

    // `clientAddress`: the address of the client that started it.
    TBrowserSession(std::string id, std::string secret, std::string clientAddress = {})
        : application_(std::move(id)), clientAddress_(std::move(clientAddress)), secret_(std::move(secret))
    {
    }

    TIWApplication& Application() { return application_; }
    // Changes only under the session's lock (TSessionStore::Rekey).
    const std::string& Id() const { return application_.SessionId(); }
    const std::string& ClientAddress() const { return clientAddress_; }
    // Whether `secret` is the session's; compared in constant time, safe on any thread.
    bool Admits(std::string_view secret) const;
    std::string Secret() const;

    // Waits until the session is free, checking at least every `poll`, for at most
    // `timeout`; false when the time ran out, or at once when `maxWaiters` requests
    // already wait for it (so one session cannot hold every worker thread waiting).
    bool Lock(std::chrono::milliseconds timeout, std::chrono::milliseconds poll,
              std::size_t maxWaiters = SIZE_MAX);
    bool TryLock();
    void Unlock();

    // Whether the session was freed (only the shell is left); checked under the lock.
    bool Ended() const { return ended_; }
    // Whether its first request has started it (OnNewSession ran); under the lock.
    bool Started() const { return started_; }
    void MarkStarted() { started_ = true; }
    // The user signed in to it (its user session says so), empty when none; under the lock.
    std::string SignedInUser() const;
    bool SignedIn() const { return !SignedInUser().empty(); }
    // Frees the forms and the user session, with the session bound to the calling thread.
    void End();
    void Touch() { lastAccess_ = Clock::now().time_since_epoch().count(); }
    bool IdleLongerThan(std::chrono::milliseconds timeout, Clock::time_point now) const;

private:
    friend class TSessionStore;
    friend class TAnonymousSessions;
    friend class TUserSessions;
    void Rekey(std::string id, std::string secret);

    TIWApplication application_;
    const std::string clientAddress_;
    // Its place among the sessions nobody signed in to; guarded by the store's mutex.
    std::optional<TAnonymousSessions::TPlace> anonymousPlace_;
    // Its place among its user's sessions; guarded by the store's mutex.
    std::optional<TUserSessions::TPlace> userPlace_;
    std::string secret_;  // guarded by mutex_
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    bool busy_ = false;
    std::size_t waiters_ = 0;
    bool ended_ = false;
    bool started_ = false;
    std::atomic<Clock::rep> lastAccess_{Clock::now().time_since_epoch().count()};
};

// Holds the session's lock for one request.
class TSessionGuard {
public:
    explicit TSessionGuard(TBrowserSession& session) : session_(session) {}
    ~TSessionGuard() { session_.Unlock(); }
    TSessionGuard(const TSessionGuard&) = delete;
    TSessionGuard& operator=(const TSessionGuard&) = delete;

private:
    TBrowserSession& session_;
};

struct TSessionLimits {
    std::chrono::milliseconds timeout{std::chrono::minutes(60)};  // a signed-in session's idle time-out
    std::chrono::milliseconds anonymousTimeout{std::chrono::minutes(5)};  // before sign-in
    std::size_t maxSessions = SIZE_MAX;
    std::size_t sessionsPerUser = SIZE_MAX;  // signed in to by one user at once (at least 1)
};

class TSessionStore {
public:
    explicit TSessionStore(TSessionLimits limits) : limits_(limits) {}
    ~TSessionStore();

    std::shared_ptr<TBrowserSession> Find(const std::string& id) const;
    // Adds the session; when the store holds `maxSessions` already, a session nobody
    // signed in to (and that no request holds) is ended to make room: the idlest of the
    // client holding the most. False, and nothing added, when every session is signed in
    // or in use.
    bool TryAdd(std::shared_ptr<TBrowserSession> session);
    void Remove(const std::string& id);
    // Stamps the end of a request of the session (locked by the caller): it becomes the
    // latest idle, and leaves or joins the sessions that may be ended for room as its user
    // has signed in or not. A signed-in user then holding more than `sessionsPerUser`
    // sessions loses his longest idle that no request holds.
    void Touch(TBrowserSession& session);
    // Moves a session (locked by the caller) to a new id and secret; its old id names
    // nothing from then on.
    void Rekey(TBrowserSession& session, std::string id, std::string secret);
    std::size_t Count() const;
    // Whether the session has been idle past its time-out; under the session's lock.
    bool Expired(const TBrowserSession& session, TBrowserSession::Clock::time_point now) const;

    // Frees the sessions idle longer than the time-out that no request holds.
    void ReapExpired();
    // Frees the expired sessions every `interval` on a thread of its own, and after each
    // round calls `afterRound` (when given) on that thread.
    void StartReaper(std::chrono::milliseconds interval, std::function<void()> afterRound = {});
    void StopReaper();
    // Frees every session (at shutdown).
    void EndAll();

private:
    // Under mutex_: takes out of the store the session nobody signed in to that is given
    // up first for room and that no request holds, locked; null when there is none.
    std::shared_ptr<TBrowserSession> TakeAnonymousForRoom();
    // Under mutex_: takes out of the store, locked, the sessions of `user` beyond his
    // bound, longest idle first, skipping those a request holds.
    std::vector<std::shared_ptr<TBrowserSession>> TakeSurplusOf(const std::string& user);

    TSessionLimits limits_;
    mutable std::mutex mutex_;
    TAnonymousSessions anonymous_;
    TUserSessions users_;
    std::unordered_map<std::string, std::shared_ptr<TBrowserSession>> sessions_;
    std::thread reaper_;
    std::mutex reaperMutex_;
    std::condition_variable reaperWake_;
    bool stopping_ = false;
};

}  // namespace vs
