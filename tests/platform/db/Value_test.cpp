/*
 * Checks TValue's readers: a null reads as zero, empty text or a zero date-time, numbers read as
 * their shortest text, values convert between integer, float, text and date-time, and conversions
 * with no meaning raise EDatabaseError.
 */
#include "platform/db/Value.h"

#include <gtest/gtest.h>

#include "platform/db/DatabaseError.h"

namespace vs {
namespace {

TEST(TValueTest, NullReadsAsEmptyValues) {
    const TValue null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(null.AsInteger(), 0);
    EXPECT_EQ(null.AsFloat(), 0.0);
    EXPECT_EQ(null.AsString(), "");
    EXPECT_TRUE(null.AsDateTime().IsZero());
}

TEST(TValueTest, NumbersReadAsTheirText) {
    EXPECT_EQ(TValue(42).AsString(), "42");
    EXPECT_EQ(TValue(-9007199254740993LL).AsString(), "-9007199254740993");
    EXPECT_EQ(TValue(12.5).AsString(), "12.5");
    EXPECT_EQ(TValue(0.1).AsString(), "0.1");
    // A float with no fractional part is written without a decimal point.
    EXPECT_EQ(TValue(3.0).AsString(), "3");
}

TEST(TValueTest, ConvertsBetweenKinds) {
    EXPECT_EQ(TValue(2.5).AsInteger(), 3);  // rounded, halves away from zero
    EXPECT_EQ(TValue(-2.5).AsInteger(), -3);
    EXPECT_EQ(TValue(" 17 ").AsInteger(), 17);
    EXPECT_EQ(TValue("1.25").AsFloat(), 1.25);
    EXPECT_EQ(TValue(7).AsFloat(), 7.0);
    EXPECT_EQ(TValue("2024-02-29 13:14:15").AsDateTime(), (TDateTime{2024, 2, 29, 13, 14, 15}));
    EXPECT_EQ(TValue("2024-02-29").AsDateTime(), (TDateTime{2024, 2, 29, 0, 0, 0}));
    // A value made with Date keeps only the day, so the time 13:14:15 is dropped from its text.
    EXPECT_EQ(TValue::Date({2024, 2, 29, 13, 14, 15}).AsString(), "2024-02-29");
    EXPECT_EQ(TValue(TDateTime{2024, 2, 9, 3, 4, 5}).AsString(), "2024-02-09 03:04:05");
}

TEST(TValueTest, RefusesConversionsThatMakeNoSense) {
    EXPECT_THROW(TValue("abc").AsInteger(), EDatabaseError);
    EXPECT_THROW(TValue("12abc").AsInteger(), EDatabaseError);
    // Unlike a null, an empty text is not read as 0 but raises.
    EXPECT_THROW(TValue("").AsInteger(), EDatabaseError);
    EXPECT_THROW(TValue("1,5").AsFloat(), EDatabaseError);
    EXPECT_THROW(TValue("29/02/2024").AsDateTime(), EDatabaseError);
    EXPECT_THROW(TValue(5).AsDateTime(), EDatabaseError);
    EXPECT_THROW(TValue(TDateTime{2024, 1, 1, 0, 0, 0}).AsInteger(), EDatabaseError);
    // 1e30 lies far outside the 64-bit integer range, so it raises rather than wrapping.
    EXPECT_THROW(TValue(1e30).AsInteger(), EDatabaseError);
}

}  // namespace
}  // namespace vs
