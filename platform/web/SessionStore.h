#pragma once
// The browser sessions of the process: each holds its web application, a lock that
// lets one request of the session run at a time, and the time of its last request. A
// reaper thread frees, every interval, the sessions idle longer than the time-out
// (their destroy handlers run on the reaper's thread, with the session bound to it).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/web/IWApplication.h"

namespace vs {

class TBrowserSession {
public:
    using Clock = std::chrono::steady_clock;

    explicit TBrowserSession(std::string id) : application_(std::move(id)) {}

    TIWApplication& Application() { return application_; }
    const std::string& Id() const { return application_.SessionId(); }

    // Waits until the session is free, checking at least every `poll`, for at most
    // `timeout`; false when the time ran out, or at once when `maxWaiters` requests
    // already wait for it (so one session cannot hold every worker thread waiting).
    bool Lock(std::chrono::milliseconds timeout, std::chrono::milliseconds poll,
              std::size_t maxWaiters = SIZE_MAX);
    bool TryLock();
    void Unlock();

    // Whether the session was freed (only the shell is left); checked under the lock.
    bool Ended() const { return ended_; }
    // Frees the forms and the user session, with the session bound to the calling thread.
    void End();
    void Touch() { lastAccess_ = Clock::now().time_since_epoch().count(); }
    bool IdleLongerThan(std::chrono::milliseconds timeout, Clock::time_point now) const;

private:
    TIWApplication application_;
    std::mutex mutex_;
    std::condition_variable freed_;
    bool busy_ = false;
    std::size_t waiters_ = 0;
    bool ended_ = false;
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

class TSessionStore {
public:
    explicit TSessionStore(std::chrono::milliseconds timeout) : timeout_(timeout) {}
    ~TSessionStore();

    std::shared_ptr<TBrowserSession> Find(const std::string& id) const;
    void Add(std::shared_ptr<TBrowserSession> session);
    void Remove(const std::string& id);
    std::size_t Count() const;
    std::chrono::milliseconds Timeout() const { return timeout_; }

    // Frees the sessions idle longer than the time-out that no request holds.
    void ReapExpired();
    void StartReaper(std::chrono::milliseconds interval);
    void StopReaper();
    // Frees every session (at shutdown).
    void EndAll();

private:
    std::chrono::milliseconds timeout_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<TBrowserSession>> sessions_;
    std::thread reaper_;
    std::mutex reaperMutex_;
    std::condition_variable reaperWake_;
    bool stopping_ = false;
};

}  // namespace vs
