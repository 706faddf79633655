/*
 * Tests the parsing, checking and writing of numbers typed into edits. ReadEditNumber turns text
 * into a number or nothing. EditNumberRefusal checks text against a TEditNumberRules and returns a
 * sentence for the user, or an empty string when the text is accepted. EditNumberText writes a
 * number back with a comma, and what it writes must read back through ReadEditNumber as the same
 * value.
 */
#include "platform/web/EditNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vs;

TEST(EditNumber, ReadsOneDecimalSeparatorCommaOrPointAndNothingElse)
{
    // The number is nullopt wherever the text must be refused. "1.234" reads as 1.234, so a point
    // is always taken as the decimal separator and never as grouping. Any text holding both kinds
    // of separator, or two of them, reads as nothing.
    const struct {
        const char* text;
        std::optional<double> number;
    } reads[] = {
        {"18", 18},          {"18,5", 18.5},      {"18.5", 18.5},   {" 0,65\t", 0.65}, {",5", 0.5},
        {"5,", 5},           {"-2,25", -2.25},    {"-,5", -0.5},    {"007", 7},        {"1.234", 1.234},
        {"", std::nullopt},  {"  ", std::nullopt}, {"-", std::nullopt}, {",", std::nullopt},
        {"1.234,56", std::nullopt}, {"1,234.56", std::nullopt}, {"1.234.567", std::nullopt},
        {"1e3", std::nullopt}, {"+5", std::nullopt}, {"1 000", std::nullopt}, {"--5", std::nullopt},
        {"5-", std::nullopt}, {"0x1A", std::nullopt}, {"inf", std::nullopt}, {"18%", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const auto& r : reads) EXPECT_EQ(ReadEditNumber(r.text), r.number) << '"' << r.text << '"';
    EXPECT_EQ(ReadEditNumber(std::string(400, '9')), std::nullopt);  // beyond a double
}

TEST(EditNumber, RefusesWhatTheRulesForbidWithASentenceForTheUser)
{
    const TEditNumberRules whole{true, std::nullopt, std::nullopt, -1};
    const TEditNumberRules rate{false, 0.0, 100.0, 2};
    // Default rules accept "123456789,123456", so by default neither a range nor a count of
    // decimal places is imposed.
    const TEditNumberRules free{};
    const std::string notWhole = "Digite um número inteiro, só com algarismos.";
    const std::string notNumber = "Digite um número, com vírgula antes das casas decimais (por exemplo: 18,5).";
    // Here "18,500" passes under two places while "18,555" is refused, so trailing zeros are not
    // counted as places. Blank text is not refused, and "-0,5" fails on the range rather than on
    // its sign.
    const struct {
        const TEditNumberRules& rules;
        const char* text;
        std::string refusal;
    } cases[] = {
        {whole, "12", ""},  {whole, "-3", ""},  {whole, " 0042 ", ""},  {whole, "", ""},  {whole, "   ", ""},
        {whole, "1.5", notWhole},  {whole, "1,0", notWhole},  {whole, "1e3", notWhole},  {whole, "12a", notWhole},
        {whole, "1.234", notWhole},
        {rate, "18,5", ""},  {rate, "18.50", ""},  {rate, "0", ""},  {rate, "100", ""},  {rate, "18,500", ""},
        {rate, "18,555", "Digite no máximo 2 casas decimais."},
        {rate, "1.234", "Digite no máximo 2 casas decimais."},
        {rate, "100,01", "Digite um número de 0 a 100."},
        {rate, "-0,5", "Digite um número de 0 a 100."},
        {rate, "abc", notNumber},  {rate, "1.234,56", notNumber},  {rate, "1e3", notNumber},
        {free, "123456789,123456", ""},
        {TEditNumberRules{false, 0.5, std::nullopt, 1}, "0,25", "Digite no máximo uma casa decimal."},
        {TEditNumberRules{false, 0.5, std::nullopt, 1}, "0,4", "Digite um número maior ou igual a 0,5."},
        {TEditNumberRules{false, std::nullopt, 200.0, 0}, "200,5", "Digite um número sem casas decimais."},
        {TEditNumberRules{false, std::nullopt, 200.0, 0}, "201", "Digite um número menor ou igual a 200."},
    };
    for (const auto& c : cases) EXPECT_EQ(EditNumberRefusal(c.text, c.rules), c.refusal) << '"' << c.text << '"';
}

TEST(EditNumber, WritesTheShortestTextWithACommaAndNeverAnExponent)
{
    EXPECT_EQ(EditNumberText(18), "18");
    EXPECT_EQ(EditNumberText(0.65), "0,65");
    EXPECT_EQ(EditNumberText(-1.25), "-1,25");
    // Both -0.0 and -0.004 rounded to two places come out without a minus sign.
    EXPECT_EQ(EditNumberText(-0.0), "0");
    EXPECT_EQ(EditNumberText(1e21), "1000000000000000000000");
    EXPECT_EQ(EditNumberText(1e-7), "0,0000001");
    EXPECT_EQ(EditNumberText(18.499999999, 2), "18,5");
    EXPECT_EQ(EditNumberText(2.675, 2), "2,68");  // halves away from zero, as the decimal text shows them
    EXPECT_EQ(EditNumberText(-0.004, 2), "0");
    // The attribute form uses a point, unlike the comma of the text shown in an edit.
    EXPECT_EQ(EditNumberAttribute(0.5), "0.5");
    // Values with no finite decimal text are refused with a throw rather than written.
    EXPECT_THROW(EditNumberText(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(EditNumberText(std::nan("")), std::invalid_argument);
    // What an edit shows reads back as the same number.
    for (double value : {0.1, 1.0 / 3, 123456.789, -98.76, 5e-5})
        EXPECT_EQ(ReadEditNumber(EditNumberText(value)), value) << value;
}
