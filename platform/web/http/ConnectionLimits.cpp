/*
 * Counts each client key's connections in a map that drops a key at zero, through move-only leases
 * that each give their count back once. Waiting connections are kept in one list of weak pointers
 * in arrival order. Each member stores its own list position and stage, so every move into or out
 * of the line, and the per-stage counts, change under the registry's one mutex.
 */
#include "platform/web/http/ConnectionLimits.h"

namespace vs::http {

AddressConnections::Lease& AddressConnections::Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        Release();
        // Releasing first gives back what this lease held, so assigning over a live lease loses no
        // count.
        owner_ = std::exchange(other.owner_, nullptr);
        key_ = std::move(other.key_);
    }
    return *this;
}

void AddressConnections::Lease::Release()
{
    if (auto* owner = std::exchange(owner_, nullptr)) owner->Release(key_);
}

std::optional<AddressConnections::Lease> AddressConnections::TryAcquire(const std::string& key)
{
    std::lock_guard lock(mutex_);
    // A new key starts at zero; with limit 2, a third TryAcquire for one key is refused until a
    // lease goes.
    std::size_t& held = held_[key];
    if (limit_ != 0 && held >= limit_) {
        if (held == 0) held_.erase(key);
        return std::nullopt;
    }
    ++held;
    return Lease(this, key);
}

std::size_t AddressConnections::Held(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    const auto it = held_.find(key);
    return it == held_.end() ? 0 : it->second;
}

void AddressConnections::Release(const std::string& key)
{
    std::lock_guard lock(mutex_);
    const auto it = held_.find(key);
    if (it != held_.end() && --it->second == 0) held_.erase(it);
}

bool WaitingConnections::Unlist(WaitingMember& member)
{
    if (!member.place_) return false;
    line_.erase(*member.place_);
    member.place_.reset();
    --counts_[static_cast<int>(member.stage_)];
    return true;
}

void WaitingConnections::Enter(const std::shared_ptr<WaitingMember>& member, Stage stage)
{
    std::lock_guard lock(mutex_);
    Unlist(*member);
    // A member already in line is taken out first, so it is never listed twice.
    member->place_ = line_.insert(line_.end(), member);
    member->stage_ = stage;
    ++counts_[static_cast<int>(stage)];
}

bool WaitingConnections::Restage(WaitingMember& member, Stage stage)
{
    std::lock_guard lock(mutex_);
    if (!member.place_) return false;
    // splice moves the node itself, so the member's stored iterator stays valid.
    line_.splice(line_.end(), line_, *member.place_);
    --counts_[static_cast<int>(member.stage_)];
    member.stage_ = stage;
    ++counts_[static_cast<int>(stage)];
    return true;
}

bool WaitingConnections::Leave(WaitingMember& member)
{
    std::lock_guard lock(mutex_);
    return Unlist(member);
}

std::shared_ptr<WaitingMember> WaitingConnections::TakeFirst()
{
    std::lock_guard lock(mutex_);
    for (const auto& waiting : line_) {
        std::shared_ptr<WaitingMember> member = waiting.lock();
        if (!member) continue;  // being destroyed: it leaves from its destructor
        Unlist(*member);
        return member;
    }
    return nullptr;
}

std::size_t WaitingConnections::Count(Stage stage) const
{
    std::lock_guard lock(mutex_);
    return counts_[static_cast<int>(stage)];
}

}  // namespace vs::http
