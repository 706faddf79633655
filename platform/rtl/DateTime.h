#pragma once
// A calendar date and wall-clock time, as the database and the pages exchange them.
// No time zone: values are local time, as the server stores and shows them.
// The zero value (all fields 0) stands for "no date"; a NULL date-time read without a
// default gives it.

#include <compare>
#include <string>
#include <string_view>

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
// Today at 00:00:00.
TDateTime Date();

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
bool IsValidDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The date-time with those parts; EConvertError when it does not exist (31/02, 24:00).
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second);

int YearOf(const TDateTime& value);
int MonthOf(const TDateTime& value);
int DayOf(const TDateTime& value);
int HourOf(const TDateTime& value);
int MinuteOf(const TDateTime& value);
int SecondOf(const TDateTime& value);

// 1 January of the value's year at 00:00:00, and 31 December at 23:59:59.
TDateTime StartOfTheYear(const TDateTime& value);
TDateTime EndOfTheYear(const TDateTime& value);

// The value moved by whole years; 29 February becomes 28 February in a common year.
TDateTime IncYear(const TDateTime& value, int years = 1);

// Formats `value` by a picture of these tokens (letters in either case):
//   d dd      day without / with a leading zero     m mm   month (after h: minutes)
//   yy yyyy   year in two / four digits             h hh   hours 0-23
//   n nn      minutes                                s ss   seconds
//   /         the date separator                     :      the time separator
//   "..." '...'  literal text                        any other character: itself
// "dd/mm/yyyy hh:mm:ss" gives 05/03/2024 14:07:09 under the Brazilian settings.
std::string FormatDateTime(std::string_view format, const TDateTime& value);

}  // namespace vs
