#pragma once
// A calendar date and wall-clock time, as the database and the pages exchange them.
// No time zone: values are local time, as the server stores and shows them.
// The zero value (all fields 0) stands for "no date"; a NULL date-time read without a
// default gives it.

#include <compare>

namespace vs {

struct TDateTime {
    int Year = 0;
    int Month = 0;   // 1..12
    int Day = 0;     // 1..31
    int Hour = 0;    // 0..23
    int Minute = 0;
    int Second = 0;

    bool IsZero() const { return Year == 0 && Month == 0 && Day == 0; }
    TDateTime DateOnly() const { return {Year, Month, Day, 0, 0, 0}; }
    auto operator<=>(const TDateTime&) const = default;
};

// The current local date and time, to the second.
TDateTime Now();

}  // namespace vs
