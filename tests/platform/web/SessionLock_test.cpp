// The one-request-at-a-time lock of a browser session.

#include "platform/web/SessionStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vs {
namespace {

using namespace std::chrono_literals;

TEST(SessionLockTest, WaiterGetsTheSessionOnceItIsFreed)
{
    TBrowserSession session("s", "k");
    ASSERT_TRUE(session.Lock(10ms, 1ms));
    std::thread holder([&] {
        std::this_thread::sleep_for(50ms);
        session.Unlock();
    });
    EXPECT_TRUE(session.Lock(5s, 100ms));
    holder.join();
    session.Unlock();
}

// Past the cap, a request is refused at once instead of tying up another worker thread.
TEST(SessionLockTest, WaitersPastTheCapAreRefusedAtOnce)
{
    TBrowserSession session("s", "k");
    ASSERT_TRUE(session.Lock(10ms, 1ms));
    std::atomic<int> waiting{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back([&] {
            ++waiting;
            if (session.Lock(5s, 10ms, 2))
                session.Unlock();
        });
    while (waiting < 2)
        std::this_thread::yield();
    std::this_thread::sleep_for(50ms);  // both are inside the wait now

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(session.Lock(5s, 10ms, 2));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);

    session.Unlock();
    for (auto& t : waiters)
        t.join();
    EXPECT_TRUE(session.TryLock()) << "the waiters released the session";
    session.Unlock();
}

}  // namespace
}  // namespace vs

namespace vs {
namespace {

// A full store ends a session for room only when no request holds it.
TEST(SessionStoreTest, AFullStoreEndsOnlyASessionNoRequestHolds)
{
    TSessionLimits limits;
    limits.maxSessions = 1;
    TSessionStore store(limits);
    auto held = std::make_shared<TBrowserSession>("a", "k");
    ASSERT_TRUE(store.TryAdd(held));
    ASSERT_TRUE(held->TryLock());  // a request is running in it
    EXPECT_FALSE(store.TryAdd(std::make_shared<TBrowserSession>("b", "k")));
    store.Touch(*held);
    held->Unlock();

    EXPECT_TRUE(store.TryAdd(std::make_shared<TBrowserSession>("c", "k")));
    EXPECT_TRUE(held->Ended());
    EXPECT_EQ(store.Find("a"), nullptr);
    EXPECT_NE(store.Find("c"), nullptr);
    EXPECT_EQ(store.Count(), 1u);
}

// A full store ends the idlest session of the client holding the most sessions nobody
// signed in to (an IPv6 client counted by its /64); of clients holding as many, the one
// whose idlest session has waited longest.
TEST(SessionStoreTest, AFullStoreEndsTheIdlestSessionOfTheClientHoldingTheMost)
{
    TSessionLimits limits;
    limits.maxSessions = 5;
    TSessionStore store(limits);
    const struct {
        const char* from;
        const char* touched;  // used before this one comes
        const char* ended;    // to make room for it
    } steps[] = {
        {"10.0.0.1", "", ""},              // s1, the visitor
        {"2001:db8:0:1::1", "", ""},       // s2
        {"2001:db8:0:1::2", "", ""},       // s3
        {"2001:db8:0:1:ffff::3", "", ""},  // s4: that /64 holds 3
        {"2001:db8:0:2::1", "", ""},       // s5: another /64; the store is full
        {"10.0.0.9", "", "s2"},            // s6
        {"10.0.0.9", "", "s3"},            // s7: the /64 still held 2
        {"10.0.0.9", "", "s6"},            // s8: 10.0.0.9 held 2
        {"10.0.0.8", "", "s7"},            // s9: every client now holds 1
        {"10.0.0.7", "s1", "s4"},          // s10: of equals the idlest goes, and the visitor was used
    };
    std::vector<std::shared_ptr<TBrowserSession>> made;
    for (const auto& step : steps) {
        if (*step.touched) store.Touch(*store.Find(step.touched));
        const std::string id = "s" + std::to_string(made.size() + 1);
        made.push_back(std::make_shared<TBrowserSession>(id, "k", step.from));
        ASSERT_TRUE(store.TryAdd(made.back())) << id;
        for (const auto& session : made) {
            const bool gone = store.Find(session->Id()) == nullptr;
            EXPECT_EQ(gone, session->Ended()) << session->Id();
            if (session->Id() == step.ended) {
                EXPECT_TRUE(gone) << id << " should have ended " << step.ended;
            }
        }
        EXPECT_EQ(store.Count(), std::min<std::size_t>(made.size(), 5)) << id;
    }
    EXPECT_NE(store.Find("s1"), nullptr) << "the visitor kept his session throughout";
}

}  // namespace
}  // namespace vs
