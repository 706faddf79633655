// The one-request-at-a-time lock of a browser session.

#include "platform/web/SessionStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

}  // namespace
}  // namespace vs
