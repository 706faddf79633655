// Parameter handling of TZQuery that is settled before any server is reached.
#include "platform/db/ZQuery.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/DatabaseError.h"
#include "platform/db/ZConnection.h"

namespace vs {
namespace {

// Runs action and returns the EDatabaseError message. It returns "(no error)" when nothing is
// thrown, so a missing throw shows as a plain mismatch in EXPECT_EQ.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EDatabaseError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(QueryParamsTest, NamesAreCaseInsensitiveAndRepeatedNamesAreOneParameter) {
    TZQuery qry;
    qry.SetSQL({"WHERE USR_EMAIL = :USR_LOGIN OR USR_ID = :usr_login AND X = :Other"});
    // There are three occurrences but only two parameters, because USR_LOGIN and usr_login fold
    // into one. The name passed to ParamByName is matched without regard to case.
    EXPECT_EQ(qry.ParamCount(), 2);
    qry.ParamByName("Usr_Login").AsString("a");
    EXPECT_EQ(qry.ParamByName("USR_LOGIN").Value(), TValue("a"));
}

TEST(QueryParamsTest, UnknownParameterRaises) {
    TZQuery qry;
    qry.SetSQL({"SELECT :A"});
    EXPECT_EQ(MessageOf([&] { qry.ParamByName("B"); }), "parameter B not found in the SQL text");
}

TEST(QueryParamsTest, RunningWithAnUnboundParameterRaisesBeforeTouchingTheServer) {
    TZConnection unreachable;  // never connected: the check must come first
    unreachable.HostName = "127.0.0.1";
    unreachable.Port = 1;
    TZQuery qry(&unreachable);
    qry.SetSQL({"SELECT :A + :B"});
    qry.ParamByName("A").AsInteger(1);
    // Both Open and ExecSQL check for unbound parameters before connecting, and the message names
    // B. The Connected check below shows no connection was tried.
    EXPECT_EQ(MessageOf([&] { qry.Open(); }), "no value given for parameter B");
    EXPECT_EQ(MessageOf([&] { qry.ExecSQL(); }), "no value given for parameter B");
    EXPECT_FALSE(unreachable.Connected());
}

TEST(QueryParamsTest, ClearBindsNullAndZeroDatesBindNull) {
    TZQuery qry;
    qry.SetSQL({"SELECT :A, :B, :C"});
    qry.ParamByName("A").Clear();
    // A default TDateTime binds null. AsDate drops the time part, so 7:08:09 becomes midnight.
    qry.ParamByName("B").AsDateTime(TDateTime{});
    qry.ParamByName("C").AsDate(TDateTime{2024, 5, 6, 7, 8, 9});
    // Clear counts as bound, so a cleared parameter passes the unbound check and sends null.
    EXPECT_TRUE(qry.ParamByName("A").Bound());
    EXPECT_TRUE(qry.ParamByName("A").Value().IsNull());
    EXPECT_TRUE(qry.ParamByName("B").Value().IsNull());
    EXPECT_EQ(qry.ParamByName("C").Value(), TValue::Date({2024, 5, 6, 0, 0, 0}));
}

TEST(QueryParamsTest, SetSqlReplacesTheWholeTextLineByLine) {
    TZQuery qry;
    qry.SetSQL({"SELECT :A", "FROM T"});
    qry.SetSQL(std::vector<std::string>{"SELECT :B", "FROM U", "WHERE 1"});
    EXPECT_EQ(qry.SQL.Count(), 3);
    EXPECT_EQ(qry.SQL[1], "FROM U");
    // Text joins the lines with "\n" and adds no trailing newline.
    EXPECT_EQ(qry.SQL.Text(), "SELECT :B\nFROM U\nWHERE 1");
    EXPECT_EQ(qry.ParamCount(), 1);
    EXPECT_EQ(MessageOf([&] { qry.ParamByName("A"); }), "parameter A not found in the SQL text");
}

TEST(QueryParamsTest, ChangingTheSqlForgetsTheValues) {
    TZQuery qry;
    qry.SetSQL({"SELECT :A"});
    qry.ParamByName("A").AsInteger(1);
    qry.SetSQL({"SELECT :A"});
    // Setting the same text again still forgets the values, so every parameter must be bound again
    // before the next run.
    EXPECT_FALSE(qry.ParamByName("A").Bound());
}

TEST(QueryParamsTest, QueryWithoutConnectionRaises) {
    TZQuery qry;
    qry.SetSQL({"SELECT 1"});
    EXPECT_EQ(MessageOf([&] { qry.Open(); }), "the query has no database connection");
}

TEST(QueryParamsTest, QueryOutlivingItsConnectionRaisesInsteadOfCrashing) {
    TZQuery qry;
    {
        TZConnection connection;
        qry.Connection = &connection;
        EXPECT_EQ(static_cast<TZConnection*>(qry.Connection), &connection);
    }
    // The Connection field becomes null when the connection it points to is destroyed, so Open
    // reports a missing connection.
    EXPECT_EQ(static_cast<TZConnection*>(qry.Connection), nullptr);
    qry.SetSQL({"SELECT 1"});
    EXPECT_EQ(MessageOf([&] { qry.Open(); }), "the query has no database connection");
}

}  // namespace
}  // namespace vs
