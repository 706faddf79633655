#pragma once
// Base of the data-access tests that need the server: one throw-away database per
// suite (no schema: each suite makes its own tables), and per test a connection
// pointed at it and a query on that connection.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/DatabaseError.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "support/TestDatabase.h"

namespace vs {

class DbTestSuite : public testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            database_ = std::make_unique<test::TestDatabase>(false);
        } catch (const std::exception& error) {
            setUpError_ = error.what();
        }
    }
    static void TearDownTestSuite() { database_.reset(); }

    void SetUp() override {
        if (!database_) GTEST_FAIL() << "no test database: " << setUpError_;
        database_->Connect(connection);
        query.Connection = &connection;
    }

    static test::TestDatabase& Database() { return *database_; }

    // Runs `sql` (one statement) on a query of its own and returns the query, open.
    std::unique_ptr<TZQuery> OpenOwn(const std::string& sql) {
        auto own = std::make_unique<TZQuery>(&connection);
        own->SetSQL({sql});
        own->Open();
        return own;
    }

    TZConnection connection;
    TZQuery query;

private:
    inline static std::unique_ptr<test::TestDatabase> database_;
    inline static std::string setUpError_;
};

// The message of the EDatabaseError that `action` raises, or "(no error)".
template <class Action>
std::string DatabaseErrorOf(Action&& action) {
    try {
        action();
    } catch (const EDatabaseError& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace vs
