#pragma once
// What keeps one client from taking every connection slot: a count of the connections
// each client address holds at once, and the connections that wait for a request (kept
// alive between requests, or opened and not yet used) or for the rest of its header, in
// the order they began to, so that when the slots run short the server closes the one
// that has waited longest instead of refusing a newcomer.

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

// A connection that can be told to close while it waits for a request or for the rest of
// a request's header.
class WaitingMember {
public:
    enum class Stage { Idle, Header };

    virtual ~WaitingMember() = default;
    // Closes the connection, which was taken out of the line (TakeFirst) while it waited: it
    // serves no further request, even one that came just as it was taken. Called from any thread.
    virtual void CloseForRoom() = 0;

private:
    friend class WaitingConnections;
    // Guarded by the registry.
    std::optional<std::list<std::weak_ptr<WaitingMember>>::iterator> place_;
    Stage stage_ = Stage::Idle;
};

// The connections that may be closed to make room: those waiting idle for a request, and
// those whose request's header is still coming (a client that sends it slowly holds its
// slot no better than an idle one), in one line in the order they came to their stage.
// The first in line is the one closed for a newcomer, whose own connection, just come, is
// the last. Whether a connection moves on (Restage, Leave) or is taken for room (TakeFirst)
// is settled here, under one lock, once: a member that moved on is never taken, and one
// that was taken finds out when it tries to move on.
class WaitingConnections {
public:
    using Stage = WaitingMember::Stage;

    // Puts the member at the end of the line, at `stage`.
    void Enter(const std::shared_ptr<WaitingMember>& member, Stage stage);
    // Moves a member in the line to its end, at `stage`; false when it is no longer in it.
    bool Restage(WaitingMember& member, Stage stage);
    // Takes the member out of the line; false when it was not in it.
    bool Leave(WaitingMember& member);
    // Takes the first in line out of it; none when nobody waits.
    std::shared_ptr<WaitingMember> TakeFirst();
    std::size_t Count(Stage stage) const;

private:
    bool Unlist(WaitingMember& member);  // under mutex_; false when it was not listed

    mutable std::mutex mutex_;
    std::list<std::weak_ptr<WaitingMember>> line_;
    std::size_t counts_[2] = {0, 0};  // by Stage
};

// What the server keeps of its connections by client.
struct ClientSlots {
    explicit ClientSlots(std::size_t limitPerAddress) : perAddress(limitPerAddress) {}
    AddressConnections perAddress;
    WaitingConnections waiting;
};

}  // namespace vs::http
