#pragma once
// Base of the page routines' database tests: one throw-away database with the schema per
// suite, emptied of the tables a test names, and a connection with a query on it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "support/TestDatabase.h"

namespace vs {

class PaginasDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database_ = std::make_unique<test::TestDatabase>(); }
    static void TearDownTestSuite() { database_.reset(); }

    void SetUp() override
    {
        database_->Connect(conexao);
        query1.Connection = &conexao;
        query2.Connection = &conexao;
    }

    static void Exec(const std::string& script) { database_->Exec(script); }
    static test::TestDatabase& Banco() { return *database_; }

    TZConnection conexao;
    TZQuery query1;
    TZQuery query2;

private:
    inline static std::unique_ptr<test::TestDatabase> database_;
};

}  // namespace vs
