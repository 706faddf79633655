#include "platform/db/ConnectionPool.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/db/DatabaseError.h"

namespace vs {

TConnectionPool::TConnectionPool(std::size_t limit, std::chrono::milliseconds wait,
                                 std::chrono::milliseconds idleCheck)
    : limit_(std::max<std::size_t>(limit, 1)), wait_(wait), idleCheck_(idleCheck) {}

TConnectionPool::~TConnectionPool() = default;

void TConnectionPool::SetLimit(std::size_t limit) {
    std::lock_guard lock(mutex_);
    limit_ = std::max<std::size_t>(limit, 1);
    returned_.notify_all();
}

std::size_t TConnectionPool::Limit() const {
    std::lock_guard lock(mutex_);
    return limit_;
}

std::unique_ptr<TServerSession> TConnectionPool::TakeIdle(const TConnectionSettings& settings,
                                                          Clock::time_point& since) {
    const auto found = std::find_if(idle_.begin(), idle_.end(),
                                    [&](const TIdle& idle) { return idle.session->Settings() == settings; });
    if (found == idle_.end()) return nullptr;
    auto session = std::move(found->session);
    since = found->since;
    idle_.erase(found);
    return session;
}

void TConnectionPool::PlaceFreed() {
    --open_;
    returned_.notify_one();
}

std::unique_ptr<TServerSession> TConnectionPool::Borrow(const TConnectionSettings& settings) {
    const auto deadline = Clock::now() + wait_;
    std::unique_lock lock(mutex_);
    for (;;) {
        Clock::time_point since;
        if (auto session = TakeIdle(settings, since)) {
            if (Clock::now() - since <= idleCheck_) return session;
            lock.unlock();
            if (session->Alive()) return session;
            session.reset();  // the server let it go: close our end, then look again
            lock.lock();
            PlaceFreed();
            continue;
        }
        std::unique_ptr<TServerSession> stale;  // an idle session of other settings, closed to make room
        if (open_ >= limit_ && !idle_.empty()) {
            stale = std::move(idle_.back().session);
            idle_.pop_back();
            --open_;
        }
        if (open_ < limit_) {
            ++open_;
            lock.unlock();
            stale.reset();
            try {
                return std::make_unique<TServerSession>(settings);
            } catch (...) {
                lock.lock();
                PlaceFreed();
                throw;
            }
        }
        if (returned_.wait_until(lock, deadline) == std::cv_status::timeout && open_ >= limit_ && idle_.empty())
            throw EDatabaseError("Nenhuma conexão com o banco de dados ficou livre em " +
                                     std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait_).count()) +
                                     " s: todas as " + std::to_string(limit_) + " estão em uso.",
                                 TDatabaseFailure::NoConnectionFree);
    }
}

void TConnectionPool::GiveBack(std::unique_ptr<TServerSession> session) {
    if (!session) return;
    {
        std::lock_guard lock(mutex_);
        if (open_ <= limit_) {
            idle_.push_front(TIdle{std::move(session), Clock::now()});
            returned_.notify_one();
            return;
        }
        PlaceFreed();  // the limit was lowered meanwhile
    }
    session.reset();  // closed outside the lock
}

void TConnectionPool::Discard(std::unique_ptr<TServerSession> session) {
    if (!session) return;
    session.reset();
    std::lock_guard lock(mutex_);
    PlaceFreed();
}

std::size_t TConnectionPool::OpenSessions() const {
    std::lock_guard lock(mutex_);
    return open_;
}

std::size_t TConnectionPool::IdleSessions() const {
    std::lock_guard lock(mutex_);
    return idle_.size();
}

}  // namespace vs
