// When the server has gone quiet: told once per quiet spell, after some request.
#include "platform/web/IdleWatch.h"

#include <gtest/gtest.h>

#include <string>

using namespace vs;

TEST(IdleWatchTest, TellsTheFirstQuietRoundOfEachSpellAfterSomeRequest)
{
    // b: a request begins; e: one ends; r: a round that tells nothing; Q: a round that
    // tells the server has gone quiet.
    const char* const cases[] = {
        "rrr",           // nothing served yet: nothing to give back
        "berQrr",        // the round after the request still saw it; the next tells, once
        "berQberQr",     // each quiet spell after new requests is told
        "brrrerQ",       // a request in progress through rounds is no quiet
        "bbrererQ",      // nor are overlapping ones until the last ends
        "berberberQ",    // a request in every round keeps it from telling
    };
    for (const std::string steps : cases) {
        TIdleWatch watch;
        std::string expected, told;
        for (const char step : steps) {
            if (step == 'b') watch.RequestBegan();
            if (step == 'e') watch.RequestEnded();
            if (step == 'r' || step == 'Q') {
                expected += step;
                told += watch.Round() ? 'Q' : 'r';
            }
        }
        EXPECT_EQ(told, expected) << steps;
    }
}
