/*
 * Checks the number helpers: TryStrToInt accepting only whole decimal 32-bit numbers and leaving
 * its output untouched on failure, TryStrToFloat taking a comma or a point, FloatToStr and
 * FormatFloat writing a decimal comma by default, and RoundHalfAwayFromZero rounding to a number
 * of places.
 */
#include "platform/rtl/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vs {
namespace {

TEST(TryStrToInt, AcceptsWholeDecimalNumbersOnly) {
    struct TCase {
        std::string Text;
        bool Ok;
        std::int32_t Value;
    };
    // Leading blanks and a single sign are accepted, but trailing blanks, inner separators and
    // 2147483648, one past the 32-bit maximum, are refused.
    const TCase cases[] = {
        {"12", true, 12},           {"-7", true, -7},        {"+5", true, 5},
        {"  42", true, 42},         {"007", true, 7},        {"2147483647", true, 2147483647},
        {"", false, 0},             {"12;3", false, 0},      {"12 ", false, 0},
        {"1 2", false, 0},          {"abc", false, 0},       {"1.5", false, 0},
        {"2147483648", false, 0},   {"+-1", false, 0},       {"-", false, 0},
    };
    for (const auto& c : cases) {
        // The sentinel -99 shows that a failed parse leaves the output untouched.
        std::int32_t value = -99;
        EXPECT_EQ(TryStrToInt(c.Text, value), c.Ok) << c.Text;
        if (c.Ok) EXPECT_EQ(value, c.Value) << c.Text;
        else EXPECT_EQ(value, -99) << "left unchanged: " << c.Text;
    }
    EXPECT_EQ(StrToIntDef("x", 0), 0);
    EXPECT_EQ(StrToIntDef("15", 0), 15);
}

TEST(TryStrToFloat, ReadsCommaOrPoint) {
    double value = 0;
    EXPECT_TRUE(TryStrToFloat("0,65", value));
    EXPECT_DOUBLE_EQ(value, 0.65);
    EXPECT_TRUE(TryStrToFloat("18.5", value));
    EXPECT_DOUBLE_EQ(value, 18.5);
    EXPECT_TRUE(TryStrToFloat("-2", value));
    EXPECT_DOUBLE_EQ(value, -2);
    // Infinity, NaN, hex and a value that overflows a double are all refused.
    for (const char* text : {"", "abc", "1,5,0", "1.5 ", "inf", "nan", "0x10", "1e999"})
        EXPECT_FALSE(TryStrToFloat(text, value)) << text;
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 0), 0);
}

TEST(FloatToStr, WritesTheShortestTextWithTheDecimalComma) {
    EXPECT_EQ(FloatToStr(18), "18");
    EXPECT_EQ(FloatToStr(0.65), "0,65");
    EXPECT_EQ(FloatToStr(-1.25), "-1,25");
    // The optional argument swaps the decimal comma for a point.
    EXPECT_EQ(FloatToStr(0.1 + 0.2, '.'), "0.30000000000000004");
}

TEST(FormatFloat, FollowsThePicture) {
    struct TCase {
        const char* Format;
        double Value;
        const char* Text;
    };
    // 2.675, 0.125 and -0.125 round half away from zero, -0.001 loses its sign at 0,00, and "#.##"
    // writes 0.5 as ",5" with no leading zero.
    const TCase cases[] = {
        {"##0.00", 18, "18,00"},      {"##0.00", 0.65, "0,65"},     {"#0.00", 0.65, "0,65"},
        {"##0.00", 2.675, "2,68"},    {"##0.00", 0.125, "0,13"},    {"##0.00", -0.125, "-0,13"},
        {"##0.00", 99.995, "100,00"}, {"##0.00", -0.001, "0,00"},   {"##0.00", 1234.5, "1234,50"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},                  {"0", 2.5, "3"},
        {"0.##", 1.5, "1,5"},         {"0.##", 2, "2"},             {"#.##", 0.5, ",5"},
        {"000", 7, "007"},            {"0.00%", 12.345, "12,35%"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.Format, c.Value), c.Text) << c.Format << " " << c.Value;
    // The last two arguments set the decimal and thousands separators.
    EXPECT_EQ(FormatFloat("##0.00", 0.65, '.', ','), "0.65");
}

TEST(RoundHalfAwayFromZero, CountsAProductJustBelowAWholeNumberAsIt) {
    // The share of published NCMs: rounded to 9 places, then truncated.
    auto share = [](int part, int total) {
        // In doubles 57 / 100 * 100 gives 56.99999999999999; rounding to 9 places first makes it
        // 57 before truncation, while 2 / 3 still truncates to 66.
        return static_cast<int>(std::trunc(RoundHalfAwayFromZero(double(part) / total * 100, 9)));
    };
    EXPECT_EQ(share(29, 100), 29);
    EXPECT_EQ(share(57, 100), 57);
    EXPECT_EQ(share(2, 3), 66);
    EXPECT_EQ(share(3, 4), 75);
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(2.5, 0), 3);
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(-2.5, 0), -3);
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(0.65004, 4), 0.65);
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(0.65005, 4), 0.6501);
}

}  // namespace
}  // namespace vs
