// The numbers of a draw's events: none runs twice, order does not matter within reach.
#include "platform/web/EventSequence.h"

#include <gtest/gtest.h>

using namespace vs;

TEST(EventSequenceTest, EachNumberIsTakenOnceInAnyOrderWithinReach)
{
    TEventSequence sequence;
    const struct {
        std::uint64_t number;
        bool taken;
    } steps[] = {
        {1, true},   {1, false},  // the same event again
        {3, true},   {2, true},   // out of order: 2 had not come yet
        {2, false},  {3, false},
        {70, true},  {7, true},   // 63 below the highest: still within reach
        {6, false},  // 64 below: too old to tell from a replay
        {200, true}, {70, false}, {199, true}, {199, false},
    };
    for (const auto& s : steps) EXPECT_EQ(sequence.Take(s.number), s.taken) << s.number;
}
