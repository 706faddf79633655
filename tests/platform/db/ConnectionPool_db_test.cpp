// Connections that borrow their server session from a pool: many connections share the
// pool's few sessions, a session goes back without the transaction its borrower left
// open, a borrower waits for a place and then gives up, a session the server closed
// while idle is replaced unnoticed, and sessions of other settings are kept apart.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <thread>
#include <vector>

#include "DbTestSuite.h"
#include "platform/db/ConnectionPool.h"

namespace vs {
namespace {

using namespace std::chrono_literals;

class ConnectionPoolTest : public DbTestSuite {
protected:
    void SetUp() override {
        DbTestSuite::SetUp();
        Database().Exec("CREATE TABLE IF NOT EXISTS P (ID INT PRIMARY KEY) ENGINE=InnoDB; DELETE FROM P");
    }

    // A connection on the suite's database that borrows from `pool`.
    std::unique_ptr<TZConnection> Pooled(TConnectionPool& pool) {
        auto pooled = std::make_unique<TZConnection>();
        Database().Connect(*pooled);
        pooled->Pool = &pool;
        return pooled;
    }

    static std::int64_t Value(TZConnection& on, const std::string& select) {
        TZQuery q(&on);
        q.SetSQL({select});
        q.Open();
        return q.Field(0).AsInteger();
    }

    static void Insert(TZConnection& on, int id) {
        TZQuery q(&on);
        q.SetSQL({"INSERT INTO P VALUES (:ID)"});
        q.ParamByName("ID").AsInteger(id);
        q.ExecSQL();
    }

    std::int64_t Rows() { return Value(connection, "SELECT COUNT(*) FROM P"); }
};

TEST_F(ConnectionPoolTest, ManyConnectionsShareThePoolsFewSessions) {
    TConnectionPool pool(2);
    std::mutex mutex;
    std::set<std::int64_t> sessions;
    std::atomic<std::size_t> mostOpen{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            std::vector<std::unique_ptr<TZConnection>> connections;  // alive, as sessions' data modules stay
            for (int i = 0; i < 10; ++i) {
                connections.push_back(Pooled(pool));
                const auto id = Value(*connections.back(), "SELECT CONNECTION_ID()");
                mostOpen = std::max(mostOpen.load(), pool.OpenSessions());
                connections.back()->Release();
                std::lock_guard lock(mutex);
                sessions.insert(id);
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_LE(sessions.size(), 2u);
    EXPECT_LE(mostOpen.load(), 2u);
    EXPECT_EQ(pool.IdleSessions(), pool.OpenSessions());
}

TEST_F(ConnectionPoolTest, ASessionGoesBackWithoutTheTransactionItsBorrowerLeftOpen) {
    TConnectionPool pool(1);
    auto first = Pooled(pool);
    first->StartTransaction();
    Insert(*first, 1);
    const auto session = Value(*first, "SELECT CONNECTION_ID()");
    first->Release();
    EXPECT_FALSE(first->InTransaction());
    EXPECT_EQ(Rows(), 0);  // undone

    auto second = Pooled(pool);
    EXPECT_EQ(Value(*second, "SELECT CONNECTION_ID()"), session);  // the same session, lent again
    EXPECT_EQ(Value(*second, "SELECT @@in_transaction"), 0);
    Insert(*second, 2);
    second->Release();
    EXPECT_EQ(Rows(), 1);  // on its own, committed

    // A session lost inside a transaction: the transaction ends with the work, and the
    // lost session's place is free for a new one.
    first->StartTransaction();
    connection.ExecuteScript("KILL " + std::to_string(Value(*first, "SELECT CONNECTION_ID()")));
    EXPECT_THROW(Insert(*first, 3), EDatabaseError);
    EXPECT_TRUE(first->InTransaction());
    first->Release();
    EXPECT_FALSE(first->InTransaction());
    EXPECT_EQ(pool.OpenSessions(), 0u);
    Insert(*first, 4);
    EXPECT_EQ(Rows(), 2);
}

TEST_F(ConnectionPoolTest, ABorrowerWaitsForAPlaceAndGivesUpAfterTheWait) {
    TConnectionPool pool(1, 300ms);
    auto holder = Pooled(pool);
    EXPECT_GT(Value(*holder, "SELECT CONNECTION_ID()"), 0);  // the one place taken
    auto waiter = Pooled(pool);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(DatabaseErrorOf([&] { waiter->Connect(); }).find("Nenhuma conexão com o banco de dados ficou livre"),
              std::string::npos);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_FALSE(waiter->Connected());

    // A borrower that waits long enough gets the session given back meanwhile.
    TConnectionPool patient(1, 10s);
    auto patientHolder = Pooled(patient);
    const auto patientHeld = Value(*patientHolder, "SELECT CONNECTION_ID()");
    auto patientWaiter = Pooled(patient);
    auto waited = std::async(std::launch::async, [&] { return Value(*patientWaiter, "SELECT CONNECTION_ID()"); });
    std::this_thread::sleep_for(100ms);
    patientHolder->Release();
    EXPECT_EQ(waited.get(), patientHeld);
    holder->Release();
}

TEST_F(ConnectionPoolTest, ASessionTheServerClosedWhileIdleIsReplacedUnnoticed) {
    TConnectionPool pool(2, 1s, 0ms);  // every idle session is checked before it is lent
    auto pooled = Pooled(pool);
    const auto before = Value(*pooled, "SELECT CONNECTION_ID()");
    pooled->Release();
    connection.ExecuteScript("KILL " + std::to_string(before));
    // KILL returns before the session is gone; wait until the server has let it go.
    const std::string gone =
        "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + std::to_string(before);
    for (int i = 0; i < 500 && Value(connection, gone) != 0; ++i) std::this_thread::sleep_for(10ms);
    const auto after = Value(*pooled, "SELECT CONNECTION_ID()");
    EXPECT_NE(after, before);
    EXPECT_EQ(pool.OpenSessions(), 1u);
}

TEST_F(ConnectionPoolTest, SessionsOfOtherSettingsAreKeptApartAndMakeRoom) {
    TConnectionPool pool(1);
    auto limited = Pooled(pool);
    limited->StatementTimeout = 3;
    EXPECT_EQ(Value(*limited, "SELECT @@max_statement_time"), 3);
    limited->Release();

    auto unlimited = Pooled(pool);
    EXPECT_EQ(Value(*unlimited, "SELECT @@max_statement_time"), 0);  // not the idle session of the other
    EXPECT_EQ(pool.OpenSessions(), 1u);
    unlimited->Release();
}

TEST_F(ConnectionPoolTest, TheStatementsPreparedOnASessionGoWithIt) {
    TConnectionPool pool(1);
    const std::string prepared =
        "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = 'COM_STMT_PREPARE'";
    auto first = Pooled(pool);
    Value(*first, "SELECT COUNT(*) FROM P");
    const auto count = Value(*first, prepared);
    first->Release();

    auto second = Pooled(pool);
    Value(*second, "SELECT COUNT(*) FROM P");
    EXPECT_EQ(Value(*second, prepared), count);  // both texts were prepared on the session already

    second->Disconnect();  // closing the connection closes its session, not given back
    EXPECT_EQ(pool.OpenSessions(), 0u);
}

}  // namespace
}  // namespace vs
