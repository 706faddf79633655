// The per-address count of new sessions, on a clock of the test's own.
#include <gtest/gtest.h>

#include "platform/web/SessionRate.h"

using namespace vs;
using namespace std::chrono_literals;

namespace {

const TNewSessionRate::Clock::time_point t0{};

int Allowed(TNewSessionRate& rate, const std::string& address, int tries, TNewSessionRate::Clock::time_point at)
{
    int allowed = 0;
    for (int i = 0; i < tries; ++i) allowed += rate.Allow(address, at) ? 1 : 0;
    return allowed;
}

}  // namespace

TEST(NewSessionRate, AnAddressGetsItsBurstThenOneEveryShareOfTheMinute)
{
    TNewSessionRate rate(6);
    EXPECT_EQ(Allowed(rate, "192.0.2.7", 10, t0), 6);
    EXPECT_EQ(Allowed(rate, "192.0.2.8", 10, t0), 6);  // another address has its own
    EXPECT_EQ(Allowed(rate, "192.0.2.7", 1, t0 + 9s), 0);
    EXPECT_EQ(Allowed(rate, "192.0.2.7", 5, t0 + 10s), 1);
    EXPECT_EQ(Allowed(rate, "192.0.2.7", 10, t0 + 10min), 6);  // never more than the burst
}

TEST(NewSessionRate, ZeroMeansNoLimit)
{
    TNewSessionRate rate(0);
    EXPECT_EQ(Allowed(rate, "192.0.2.7", 10000, t0), 10000);
    EXPECT_EQ(rate.TrackedAddresses(), 0u);
}

TEST(NewSessionRate, AddressesAreCountedByTheirNetworkWhereOneMachineOwnsIt)
{
    const struct {
        const char* address;
        const char* key;
    } cases[] = {
        {"192.0.2.7", "192.0.2.7"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TNewSessionRate::Key(c.address), c.key) << c.address;

    TNewSessionRate rate(2);
    EXPECT_EQ(Allowed(rate, "2001:db8:1:2::1", 1, t0), 1);
    EXPECT_EQ(Allowed(rate, "2001:db8:1:2::2", 5, t0), 1);  // the same /64
}

TEST(NewSessionRate, AddressesThatStoppedAreForgottenSoTheTableStaysSmall)
{
    TNewSessionRate rate(60);
    for (int i = 0; i < 100000; ++i) {
        const auto at = t0 + std::chrono::milliseconds(i * 10);  // 100 new addresses a second
        ASSERT_TRUE(rate.Allow("10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
                                   std::to_string(i % 256),
                               at));
    }
    // Each address took one session, which its bucket gets back within a second: the
    // sweeps drop them, and the table never outgrows its first sweep.
    EXPECT_LE(rate.TrackedAddresses(), 1024u);
}
