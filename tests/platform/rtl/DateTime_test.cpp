/*
 * Checks the date-time helpers: FormatDateTime's pattern letters, EncodeDate and EncodeDateTime
 * refusing days and times that do not exist, reading parts, year bounds and year steps, and that
 * Now and Date give a valid current value.
 */
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include "platform/rtl/Errors.h"

namespace vs {
namespace {

TEST(FormatDateTime, WritesTheFormatsOfThePages) {
    const TDateTime value{2024, 3, 5, 14, 7, 9};
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:mm:ss", value), "05/03/2024 14:07:09");
    // "mm" right after an hour means minutes, so 14:07 is written, while "mm" alone writes the
    // month 03.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:mm", value), "05/03/2024 14:07");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", value), "05/03/2024");
    EXPECT_EQ(FormatDateTime("yyyy", value), "2024");
    EXPECT_EQ(FormatDateTime("mm", value), "03");
    // Single letters write without padding, and "n" always means minutes.
    EXPECT_EQ(FormatDateTime("d/m/yy h:n:s", value), "5/3/24 14:7:9");
    // Pattern letters match in either case.
    EXPECT_EQ(FormatDateTime("DD/MM/YYYY HH:NN", value), "05/03/2024 14:07");
    // Text in double quotes is copied as a literal.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd\"T\"hh:nn", value), "2024-03-05T14:07");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:mm:ss", TDateTime{2023, 12, 31, 0, 0, 0}), "31/12/2023 00:00:00");
}

TEST(EncodeDate, RejectsDatesThatDoNotExist) {
    EXPECT_EQ(EncodeDate(2024, 2, 29), (TDateTime{2024, 2, 29, 0, 0, 0}));
    EXPECT_EQ(EncodeDateTime(2024, 12, 31, 23, 59, 59), (TDateTime{2024, 12, 31, 23, 59, 59}));
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
    EXPECT_THROW(EncodeDateTime(2024, 1, 1, 24, 0, 0), EConvertError);
}

TEST(DateTimeParts, YearBoundsAndYearSteps) {
    const TDateTime leapDay{2024, 2, 29, 10, 30, 0};
    EXPECT_EQ(YearOf(leapDay), 2024);
    EXPECT_EQ(MonthOf(leapDay), 2);
    EXPECT_EQ(DayOf(leapDay), 29);
    EXPECT_EQ(StartOfTheYear(leapDay), (TDateTime{2024, 1, 1, 0, 0, 0}));
    EXPECT_EQ(EndOfTheYear(leapDay), (TDateTime{2024, 12, 31, 23, 59, 59}));
    // Stepping back from 29 February lands on 28 February of the non-leap year, while four years
    // forward keeps the 29th.
    EXPECT_EQ(IncYear(leapDay, -1), (TDateTime{2023, 2, 28, 10, 30, 0}));
    EXPECT_EQ(IncYear(leapDay, 4), (TDateTime{2028, 2, 29, 10, 30, 0}));
}

TEST(Now, GivesAValidLocalDateTime) {
    const TDateTime now = Now();
    EXPECT_TRUE(IsValidDateTime(now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second));
    EXPECT_GE(now.Year, 2024);
    const TDateTime today = Date();
    // Date gives today at midnight, so all three time parts are zero.
    EXPECT_EQ(today.Hour + today.Minute + today.Second, 0);
}

}  // namespace
}  // namespace vs
