#pragma once
// How many new sessions each client address may start: a bucket per address that holds
// `perMinute` sessions and gets one back every 60/perMinute seconds, so a browser (or an
// office behind one address) gets its sessions at once while one source cannot fill the
// session store. IPv6 clients are counted by their /64 network, which one machine
// usually owns whole; an IPv4-mapped address counts as the IPv4 address.
//
// A bucket is kept as the time at which it will be full again (exact, no fractions).
// Full buckets say nothing more than a missing one, so they are dropped whenever the
// table has doubled since the last sweep: its size stays bounded by the addresses that
// started sessions within the last minute.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vs {

class TNewSessionRate {
public:
    using Clock = std::chrono::steady_clock;

    // `perMinute` 0: no limit.
    explicit TNewSessionRate(unsigned perMinute) : perMinute_(perMinute) {}

    // Takes one session from the address's bucket; false when it is empty.
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());
    std::size_t TrackedAddresses() const;

    // The key that `address` is counted under (http::ClientKey).
    static std::string Key(const std::string& address);

private:
    void Sweep(Clock::time_point now);

    unsigned perMinute_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Clock::time_point> fullAt_;  // when each bucket is full again
    std::size_t sweepAt_ = kMinimumSweep;
    static constexpr std::size_t kMinimumSweep = 1024;
};

}  // namespace vs
