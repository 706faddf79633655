// Connections that borrow their server session from a pool: many connections share the
// pool's few sessions, a session goes back without the transaction its borrower left
// open, a borrower waits for a place and then gives up, a statement held up on the
// server leaves its place to others (and when every connection is held up a borrower
// fails at once), a session the server closed while idle is replaced unnoticed, and
// sessions of other settings are kept apart; a pool interrupted for a stop cuts the
// statements it lent and lends no more.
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

// Statements that wait on a named lock the test's own connection holds, each on a
// connection of `pool` in a thread of its own; `Release()` lets them finish. The lock is
// named after the suite's database, which only this process uses.
class THeldUpStatements {
public:
    THeldUpStatements(TZConnection& lockHolder, const std::string& database)
        : lockHolder_(lockHolder), database_(database), lock_("'" + database + "'") {
        Run(lockHolder_, "SELECT GET_LOCK(" + lock_ + ", 0)");
    }
    ~THeldUpStatements() { Release(); }

    void Add(std::unique_ptr<TZConnection> connection) {
        TZConnection& on = *connection;
        connections_.push_back(std::move(connection));
        waits_.push_back(std::async(std::launch::async, [this, &on] {
            Run(on, "SELECT GET_LOCK(" + lock_ + ", 30)");
            Run(on, "SELECT RELEASE_LOCK(" + lock_ + ")");
            on.Release();
        }));
    }

    // Until `count` of them wait on the lock (at most 10 s).
    bool Waiting(std::int64_t count) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (Waiters() < count && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
        return Waiters() == count;
    }

    void Release() {
        if (released_) return;
        released_ = true;
        Run(lockHolder_, "SELECT RELEASE_LOCK(" + lock_ + ")");
        for (auto& wait : waits_) {
            try {
                wait.get();
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
        }
    }

private:
    static void Run(TZConnection& on, const std::string& select) {
        TZQuery q(&on);
        q.SetSQL({select});
        q.Open();
    }
    std::int64_t Waiters() {
        TZQuery q(&lockHolder_);
        q.SetSQL({"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = :DB AND STATE = 'User lock'"});
        q.ParamByName("DB").AsString(database_);
        q.Open();
        return q.Field(0).AsInteger();
    }

    TZConnection& lockHolder_;
    const std::string database_;
    const std::string lock_;  // as an SQL literal
    std::vector<std::unique_ptr<TZConnection>> connections_;
    std::vector<std::future<void>> waits_;
    bool released_ = false;
};

TEST_F(ConnectionPoolTest, AStatementHeldUpOnTheServerLeavesItsPlaceToAnotherBorrower) {
    TConnectionPool pool(1, 10s);
    pool.SetHeldUpRoom(1, 200ms);
    THeldUpStatements heldUp(connection, Database().Name());
    heldUp.Add(Pooled(pool));
    ASSERT_TRUE(heldUp.Waiting(1));

    auto borrower = Pooled(pool);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_GT(Value(*borrower, "SELECT CONNECTION_ID()"), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);  // not the whole 10 s wait
    EXPECT_EQ(pool.OpenSessions(), 2u);
    EXPECT_EQ(pool.HeldUpSessions(), 1u);

    // Given back while the place is taken, the held-up session closes; the other stays.
    heldUp.Release();
    borrower->Release();
    EXPECT_EQ(pool.OpenSessions(), 1u);
    EXPECT_EQ(pool.IdleSessions(), 1u);
    EXPECT_EQ(pool.HeldUpSessions(), 0u);
}

TEST_F(ConnectionPoolTest, WhenEveryConnectionIsHeldUpABorrowerFailsAtOnce) {
    TConnectionPool pool(1, 10s);
    pool.SetHeldUpRoom(1, 200ms);
    THeldUpStatements heldUp(connection, Database().Name());
    heldUp.Add(Pooled(pool));
    ASSERT_TRUE(heldUp.Waiting(1));
    heldUp.Add(Pooled(pool));  // borrows the place the first one leaves
    ASSERT_TRUE(heldUp.Waiting(2));

    auto borrower = Pooled(pool);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(DatabaseErrorOf([&] { borrower->Connect(); }).find("O banco de dados não está atendendo: todas as 2"),
              std::string::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(pool.OpenSessions(), 2u);

    heldUp.Release();
    EXPECT_GT(Value(*borrower, "SELECT CONNECTION_ID()"), 0);
    borrower->Release();
    EXPECT_EQ(pool.OpenSessions(), 1u);
}

// A stopping process interrupts the pool: a statement waiting on the server fails at once,
// its session is dropped, and nothing more is lent.
TEST_F(ConnectionPoolTest, AnInterruptedPoolCutsTheStatementsItLentAndLendsNoMore) {
    TConnectionPool pool(2, 10s);
    const std::string lock = "'" + Database().Name() + "'";
    EXPECT_EQ(Value(connection, "SELECT GET_LOCK(" + lock + ", 0)"), 1);
    auto waiter = Pooled(pool);
    auto waiting = std::async(std::launch::async, [&] {
        return DatabaseErrorOf([&] { Value(*waiter, "SELECT GET_LOCK(" + lock + ", 30)"); });
    });
    // Released before the wait above is waited for, should a check fail.
    const auto release = std::shared_ptr<void>(nullptr, [&](void*) { Value(connection, "SELECT RELEASE_LOCK(" + lock + ")"); });
    const std::string waiters = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE STATE = 'User lock' AND DB = '" +
                                Database().Name() + "'";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (Value(connection, waiters) == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);

    pool.Interrupt();
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready) << "the statement waits on";
    EXPECT_NE(waiting.get(), "(no error)") << "the cut statement fails";
    waiter->Release();
    EXPECT_EQ(pool.OpenSessions(), 0u);
    auto borrower = Pooled(pool);
    EXPECT_EQ(DatabaseErrorOf([&] { borrower->Connect(); }), "O servidor está sendo encerrado.");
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
