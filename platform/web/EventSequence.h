#pragma once
// The numbers of the events of one page draw, so that none runs twice: an event sent
// again (a replay, a resent request) carries a number already taken and is refused.
// Events may arrive out of order; a number more than 63 below the highest taken can no
// longer be told apart from a replay and is refused too.

#include <cstdint>

namespace vs {

class TEventSequence {
public:
    // Takes `sequence` (1 and up); false when it was taken already or lies too far below
    // the highest.
    bool Take(std::uint64_t sequence)
    {
        if (sequence > highest_) {
            const std::uint64_t shift = sequence - highest_;
            taken_ = (shift >= 64 ? 0 : taken_ << shift) | 1u;
            highest_ = sequence;
            return true;
        }
        const std::uint64_t back = highest_ - sequence;
        if (back >= 64 || (taken_ >> back & 1u) != 0) return false;
        taken_ |= std::uint64_t{1} << back;
        return true;
    }

private:
    std::uint64_t highest_ = 0;
    std::uint64_t taken_ = 0;  // bit n: whether highest_ - n was taken
};

}  // namespace vs
