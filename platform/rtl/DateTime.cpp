/*
 * Civil date-time helpers over TDateTime's separate year-to-second fields: reading the local
 * clock, validating and building values, year arithmetic that clamps the day, and FormatDateTime,
 * which walks a pattern token by token, printing numbers for letter runs, quoted text as is, and
 * the format settings' separators for "/" and ":".
 */
#include "platform/rtl/DateTime.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/rtl/Errors.h"
#include "platform/rtl/FormatSettings.h"

namespace vs {

TDateTime Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct; tm_year counts from 1900 and tm_mon from 0, hence the
    // offsets below.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            local.tm_sec};
}

TDateTime Date() { return Now().DateOnly(); }

// 1900 is not leap, 2000 is, and 2024 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInAMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An out-of-range month yields 0 days, so IsValidDateTime rejects every day for it.
    if (month < 1 || month > 12) return 0;
    return (month == 2 && IsLeapYear(year)) ? 29 : days[month - 1];
}

bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second) {
    // Seconds stop at 59, so a leap second is rejected.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInAMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59;
}

TDateTime EncodeDate(int year, int month, int day) { return EncodeDateTime(year, month, day, 0, 0, 0); }

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (!IsValidDateTime(year, month, day, hour, minute, second)) {
        char text[96];
        std::snprintf(text, sizeof text, "Data ou hora inválida: %04d-%02d-%02d %02d:%02d:%02d", year,
                      month, day, hour, minute, second);
        throw EConvertError(text);
    }
    return {year, month, day, hour, minute, second};
}

int YearOf(const TDateTime& value) { return value.Year; }
int MonthOf(const TDateTime& value) { return value.Month; }
int DayOf(const TDateTime& value) { return value.Day; }
int HourOf(const TDateTime& value) { return value.Hour; }
int MinuteOf(const TDateTime& value) { return value.Minute; }
int SecondOf(const TDateTime& value) { return value.Second; }

TDateTime StartOfTheYear(const TDateTime& value) { return {value.Year, 1, 1, 0, 0, 0}; }
TDateTime EndOfTheYear(const TDateTime& value) { return {value.Year, 12, 31, 23, 59, 59}; }

// 2024-02-29 plus one year becomes 2025-02-29, which is clamped to 2025-02-28; the year itself is
// not range-checked.
TDateTime IncYear(const TDateTime& value, int years) {
    TDateTime result = value;
    result.Year += years;
    const int lastDay = DaysInAMonth(result.Year, result.Month);
    if (result.Day > lastDay) result.Day = lastDay;
    return result;
}

namespace {

// Number of times the character at `pos` repeats (case-insensitively) from `pos` on.
std::size_t RunLength(std::string_view format, std::size_t pos) {
    const int letter = std::tolower(static_cast<unsigned char>(format[pos]));
    std::size_t end = pos;
    while (end < format.size() && std::tolower(static_cast<unsigned char>(format[end])) == letter) ++end;
    return end - pos;
}

void AppendNumber(std::string& out, int number, int minDigits) {
    char text[16];
    // Pads with zeros to minDigits; a wider number prints in full, so a day of 7 with 2 digits
    // gives "07".
    std::snprintf(text, sizeof text, "%0*d", minDigits, number);
    out += text;
}

}  // namespace

std::string FormatDateTime(std::string_view format, const TDateTime& value) {
    const TFormatSettings& settings = FormatSettings();
    std::string out;
    // Only the letter tokens below reset this flag, so in "hh:mm" the ":" keeps it and "mm" prints
    // minutes.
    bool lastWasHour = false;  // "m" right after an hour token stands for minutes
    for (std::size_t pos = 0; pos < format.size();) {
        const char c = format[pos];
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t run = RunLength(format, pos);
        // The letter run is not used here; a quote with no closing mate copies the rest of the
        // pattern.
        if (c == '"' || c == '\'') {
            const std::size_t close = format.find(c, pos + 1);
            const std::size_t end = close == std::string_view::npos ? format.size() : close;
            out += format.substr(pos + 1, end - pos - 1);
            pos = end == format.size() ? end : end + 1;
            continue;
        }
        if (letter == 'd' || letter == 'y' || letter == 'h' || letter == 'n' || letter == 's' || letter == 'm') {
            // Three or more letters still give two digits, so "ddd" prints 07 for day 7.
            const int digits = run >= 2 ? 2 : 1;
            switch (letter) {
                case 'd': AppendNumber(out, value.Day, digits); break;
                case 'y':
                    // "yyy" or longer prints the full year padded to 4 digits; "y" or "yy" prints
                    // the last two, so 2024 gives "24".
                    if (run >= 3) AppendNumber(out, value.Year, 4);
                    else AppendNumber(out, value.Year % 100, 2);
                    break;
                case 'h': AppendNumber(out, value.Hour, digits); break;
                case 'n': AppendNumber(out, value.Minute, digits); break;
                case 's': AppendNumber(out, value.Second, digits); break;
                // "dd/mm" prints the month, while "hh:mm" prints the minute.
                case 'm': AppendNumber(out, lastWasHour ? value.Minute : value.Month, digits); break;
            }
            // Any other letter token clears the flag, so "hh dd mm" prints the month.
            lastWasHour = letter == 'h';
            pos += run;
            continue;
        }
        // Separators come from the format settings, not from the pattern.
        if (c == '/') out += settings.DateSeparator;
        else if (c == ':') out += settings.TimeSeparator;
        else out += c;
        ++pos;
    }
    return out;
}

}  // namespace vs
