#pragma once
// Tells a thread that wakes at intervals (the session reaper) when the server has gone
// quiet: at a round when no request is in progress and none began or ended since the
// round before. It says so once per quiet spell, and only after some request was served,
// so what is done then (giving freed memory back to the system) is not done again and
// again while nothing happens. The requests' side is two atomic counters; Round() is
// called from one thread only.

#include <atomic>
#include <cstdint>

namespace vs {

class TIdleWatch {
public:
    void RequestBegan()
    {
        inProgress_.fetch_add(1);
        activity_.fetch_add(1);
    }
    void RequestEnded()
    {
        activity_.fetch_add(1);
        inProgress_.fetch_sub(1);
    }

    // Whether the server went quiet since the last round: true at the first round of
    // a quiet spell that follows some activity.
    bool Round()
    {
        // Activity before the count in progress: a request that begins in between
        // shows in one or the other.
        const std::uint64_t seen = activity_.load();
        const bool quiet = seen == lastRound_ && inProgress_.load() == 0;
        lastRound_ = seen;
        if (!quiet || seen == lastQuiet_) return false;
        lastQuiet_ = seen;
        return true;
    }

    // Counts one request for as long as it lives.
    class TRequest {
    public:
        explicit TRequest(TIdleWatch& watch) : watch_(watch) { watch_.RequestBegan(); }
        ~TRequest() { watch_.RequestEnded(); }
        TRequest(const TRequest&) = delete;
        TRequest& operator=(const TRequest&) = delete;

    private:
        TIdleWatch& watch_;
    };

private:
    std::atomic<std::uint64_t> activity_{0};  // requests begun and ended
    std::atomic<std::int64_t> inProgress_{0};
    std::uint64_t lastRound_ = 0;  // the activity seen at the last round
    std::uint64_t lastQuiet_ = 0;  // the activity of the last quiet spell told
};

}  // namespace vs
