#pragma once
// What keeps one client from taking every connection slot: a count of the connections
// each client address holds at once, and the connections that wait idle for a request
// (kept alive between requests, or opened and not yet used), longest idle first, so
// that when the slots run short the server closes one of those instead of refusing a
// newcomer.

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace vs::http {

// Connections per client key (see ClientKey) at once.
class AddressConnections {
public:
    // `limit` 0: no limit.
    explicit AddressConnections(std::size_t limit) : limit_(limit) {}

    // One connection of `key`, counted while the lease lives.
    class Lease {
    public:
        Lease() = default;
        Lease(AddressConnections* owner, std::string key) : owner_(owner), key_(std::move(key)) {}
        Lease(Lease&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)), key_(std::move(other.key_)) {}
        Lease& operator=(Lease&& other) noexcept;
        ~Lease() { Release(); }
        void Release();

    private:
        AddressConnections* owner_ = nullptr;
        std::string key_;
    };

    // Counts one more connection of `key`; nullopt (and nothing counted) when it holds
    // `limit` already.
    std::optional<Lease> TryAcquire(const std::string& key);
    std::size_t Held(const std::string& key) const;

private:
    void Release(const std::string& key);

    std::size_t limit_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::size_t> held_;
};

// A connection that can be told to close while it waits for a request.
class IdleMember {
public:
    virtual ~IdleMember() = default;
    // Closes the connection if it still waits for a request with nothing of one read;
    // called from any thread.
    virtual void CloseIfIdle() = 0;

private:
    friend class IdleConnections;
    std::optional<std::list<std::weak_ptr<IdleMember>>::iterator> idlePlace_;  // guarded by the registry
};

// The connections waiting for a request, in the order they began to wait.
class IdleConnections {
public:
    void Enter(const std::shared_ptr<IdleMember>& member);
    void Leave(IdleMember& member);
    // Takes the longest-idle connection out of the registry; null when none waits.
    std::shared_ptr<IdleMember> TakeIdlest();
    std::size_t Count() const;

private:
    mutable std::mutex mutex_;
    std::list<std::weak_ptr<IdleMember>> members_;
};

// What the server keeps of its connections by client.
struct ClientSlots {
    explicit ClientSlots(std::size_t limitPerAddress) : perAddress(limitPerAddress) {}
    AddressConnections perAddress;
    IdleConnections idle;
};

}  // namespace vs::http
