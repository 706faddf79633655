/*
 * Keeps a bucket per client key under one mutex: Allow moves the key's full-again time forward by
 * one share and refuses when that would lie past now plus the burst, while Sweep drops buckets
 * that are already full.
 */
#include "platform/web/SessionRate.h"

#include <algorithm>

#include "platform/web/http/ClientAddress.h"

namespace vs {

std::string TNewSessionRate::Key(const std::string& address) { return http::ClientKey(address); }

void TNewSessionRate::Sweep(Clock::time_point now)
{
    std::erase_if(fullAt_, [now](const auto& entry) { return entry.second <= now; });
    sweepAt_ = std::max(kMinimumSweep, fullAt_.size() * 2);
}

bool TNewSessionRate::Allow(const std::string& address, Clock::time_point now)
{
    if (perMinute_ == 0) return true;
    // Example: perMinute 4 gives a share of 15 s and a burst of 60 s; a new key passes four times
    // at once, the fifth call is refused, and one more passes 15 s later.
    const auto share = std::chrono::duration_cast<Clock::duration>(std::chrono::minutes(1)) / perMinute_;
    const auto burst = share * perMinute_;  // the time an empty bucket takes to fill
    const std::string key = Key(address);
    std::lock_guard lock(mutex_);
    if (fullAt_.size() >= sweepAt_) Sweep(now);
    Clock::time_point& fullAt = fullAt_.try_emplace(key, now).first->second;
    if (fullAt < now) fullAt = now;
    if (fullAt + share > now + burst) return false;  // empty: taking one would need more than the burst
    fullAt += share;
    return true;
}

std::size_t TNewSessionRate::TrackedAddresses() const
{
    std::lock_guard lock(mutex_);
    return fullAt_.size();
}

}  // namespace vs
