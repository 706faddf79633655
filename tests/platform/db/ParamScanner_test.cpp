/*
 * Checks that ParseNamedParams turns each :NAME outside quotes and comments into a ? placeholder
 * and returns the names in the order they appear. Each ScanCase pairs an input with the expected
 * rewritten text and name list. The parameterized test runs every case through the same two
 * comparisons, and each case's label becomes its test name.
 */
#include "platform/db/ParamScanner.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

// One row of the case table. The label names the generated test, so it must be unique and a valid
// test name. The names list holds one entry per occurrence, not one per distinct name.
struct ScanCase {
    const char* label;
    const char* sql;
    const char* text;
    std::vector<std::string> names;
};

class ParamScannerTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ParamScannerTest, ReplacesNamesOutsideQuotesAndComments) {
    const auto& c = GetParam();
    const TParsedSql parsed = ParseNamedParams(c.sql);
    EXPECT_EQ(parsed.Text, c.text);
    // The names are compared as a whole vector, so order and repeats count:
    // "repeated_name_bound_twice" expects two entries that differ only in case.
    EXPECT_EQ(parsed.Names, c.names);
}

// The cases pin down the edge rules. A doubled or backslashed single quote stays inside the
// string. A backslash does not escape a backtick. "--" starts a comment only when a blank follows
// it. "::" collapses to one colon with no parameter, and ":=" stays. A lone colon at the end is
// left as it is, and so is any text after an unterminated quote or comment.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamScannerTest,
    testing::Values(
        ScanCase{"no_params", "SELECT COUNT(*) AS TOTAL FROM NCM", "SELECT COUNT(*) AS TOTAL FROM NCM", {}},
        ScanCase{"one", "WHERE ASS_CODIGO = :ASS_CODIGO", "WHERE ASS_CODIGO = ?", {"ASS_CODIGO"}},
        ScanCase{"no_blanks", "ASS_CODIGO=:ASS_CODIGO and X=:x1", "ASS_CODIGO=? and X=?", {"ASS_CODIGO", "x1"}},
        ScanCase{"repeated_name_bound_twice", "(USR_EMAIL = :USR_LOGIN\nOR USR_ID = :usr_login)",
                 "(USR_EMAIL = ?\nOR USR_ID = ?)", {"USR_LOGIN", "usr_login"}},
        ScanCase{"limit_offset", "LIMIT :Limit OFFSET :Offset", "LIMIT ? OFFSET ?", {"Limit", "Offset"}},
        ScanCase{"single_quotes", "SELECT ':A', 'it''s :B', :C", "SELECT ':A', 'it''s :B', ?", {"C"}},
        ScanCase{"backslash_quote", R"(SELECT 'a\':B', :C)", R"(SELECT 'a\':B', ?)", {"C"}},
        ScanCase{"double_quotes", R"(SELECT ":A", "x"":B", :C)", R"(SELECT ":A", "x"":B", ?)", {"C"}},
        ScanCase{"backticks", "SELECT `:A` FROM `t\\` WHERE x = :B", "SELECT `:A` FROM `t\\` WHERE x = ?", {"B"}},
        ScanCase{"dash_comment", "SELECT :A -- :B\n, :C", "SELECT ? -- :B\n, ?", {"A", "C"}},
        ScanCase{"dash_without_blank_is_minus", "SELECT 1--:A", "SELECT 1--?", {"A"}},
        ScanCase{"hash_comment", "SELECT 1 # :A\n+ :B", "SELECT 1 # :A\n+ ?", {"B"}},
        ScanCase{"block_comment", "SELECT /* :A\n:B */ :C", "SELECT /* :A\n:B */ ?", {"C"}},
        ScanCase{"double_colon_escapes", "SELECT 'x'::A, a::b", "SELECT 'x':A, a:b", {}},
        ScanCase{"assignment_stays", "SET @n := :N", "SET @n := ?", {"N"}},
        ScanCase{"colon_at_end", "SELECT :", "SELECT :", {}},
        ScanCase{"unterminated_quote", "SELECT ':A", "SELECT ':A", {}},
        ScanCase{"unterminated_comment", "SELECT /* :A", "SELECT /* :A", {}}),
    [](const testing::TestParamInfo<ScanCase>& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace vs
