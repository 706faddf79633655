#include "platform/web/http/ConnectionLimits.h"

namespace vs::http {

AddressConnections::Lease& AddressConnections::Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        Release();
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

void IdleConnections::Enter(const std::shared_ptr<IdleMember>& member)
{
    std::lock_guard lock(mutex_);
    if (member->idlePlace_) members_.erase(*member->idlePlace_);
    member->idlePlace_ = members_.insert(members_.end(), member);
}

void IdleConnections::Leave(IdleMember& member)
{
    std::lock_guard lock(mutex_);
    if (!member.idlePlace_) return;
    members_.erase(*member.idlePlace_);
    member.idlePlace_.reset();
}

std::shared_ptr<IdleMember> IdleConnections::TakeIdlest()
{
    std::lock_guard lock(mutex_);
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        std::shared_ptr<IdleMember> member = it->lock();
        if (!member) continue;  // being destroyed: it leaves from its destructor
        members_.erase(it);
        member->idlePlace_.reset();
        return member;
    }
    return nullptr;
}

std::size_t IdleConnections::Count() const
{
    std::lock_guard lock(mutex_);
    return members_.size();
}

}  // namespace vs::http
