/*
 * Implements TValue's conversions. Each As... reader visits the variant with one handler per
 * alternative. Texts are parsed strictly with from_chars after trimming, and date-times with
 * sscanf. Every conversion that makes no sense goes through NotConvertible, which raises
 * EDatabaseError quoting the offending text. Dates and times are written with fixed, zero-padded
 * fields, and floats in the shortest text that reads back unchanged.
 */
#include "platform/db/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/db/DatabaseError.h"
#include "platform/rtl/Text.h"

namespace vs {
namespace {

[[noreturn]] void NotConvertible(std::string_view text, const char* what) {
    throw EDatabaseError("'" + std::string(text) + "' is not a valid " + what);
}

std::int64_t IntegerFromFloat(double value) {
    // 9.2e18 stays below the int64 maximum of about 9.22e18, so llround cannot overflow; NaN,
    // infinities and larger magnitudes raise instead. llround rounds halves away from zero: 2.5
    // gives 3 and -2.5 gives -3.
    constexpr double limit = 9.2e18;
    if (!std::isfinite(value) || std::fabs(value) > limit)
        throw EDatabaseError("the value " + TValue(value).AsString() + " does not fit in an integer");
    return std::llround(value);
}

// Reads "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" or the latter with fractions of a second
// (dropped), as the server writes them.
TDateTime DateTimeFromText(const std::string& text) {
    TDateTime result;
    char tail = 0;
    const std::string trimmed = Trim(text);
    // sscanf returns how many fields it filled. The trailing %c takes whatever character follows
    // the seconds, so 6 means the text ended right after them.
    const int parts = std::sscanf(trimmed.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &result.Year, &result.Month,
                                  &result.Day, &result.Hour, &result.Minute, &result.Second, &tail);
    // The length check refuses a date followed by anything else. For example, "yyyy-mm-ddX" still
    // fills 3 fields, because the time fails to match, but it is 11 characters long.
    const bool dateOnly = parts == 3 && trimmed.size() == 10;
    // A 7th field other than '.' means something other than a fraction follows the seconds, and
    // the text is refused.
    const bool dateTime = parts == 6 || (parts == 7 && tail == '.');
    if (!dateOnly && !dateTime) NotConvertible(text, "date-time");
    return result;
}

std::string DateText(const TDateTime& value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", value.Year, value.Month, value.Day);
    return buffer;
}

std::string DateTimeText(const TDateTime& value) {
    char buffer[32];
    // The leading space joins this to DateText's output, giving "yyyy-mm-dd hh:mm:ss".
    std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", value.Hour, value.Minute, value.Second);
    return DateText(value) + buffer;
}

std::string FloatText(double value) {
    char buffer[64];
    // to_chars without a format writes the shortest text that parses back to the same double; 64
    // bytes exceed the longest such text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Merges the lambdas into one callable for std::visit; C++20 aggregate deduction supplies
// Handlers.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

}  // namespace

std::int64_t TextAsInteger(std::string_view text) {
    const std::string_view digits = TrimView(text);
    std::int64_t result = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    // Every trimmed character must be consumed: "12abc" stops early and raises, as do blank text
    // and values outside int64. from_chars accepts no leading '+', so "+5" raises too.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        NotConvertible(text, "integer");
    return result;
}

double TextAsFloat(std::string_view text) {
    const std::string_view digits = TrimView(text);
    double result = 0;
    // The same strict rule holds here: " 2.5 " reads 2.5 and "1e3" reads 1000, but "2.5kg" raises.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        NotConvertible(text, "floating-point value");
    return result;
}

TValue TValue::Date(const TDateTime& value) {
    TValue result;
    // Keeping the date as a separate alternative makes Kind() report Date and makes AsString write
    // no time.
    result.data_ = DateOnly{value.DateOnly()};
    return result;
}

std::int64_t TValue::AsInteger() const {
    // Null reads 0 and doubles round to the nearest integer; dates and date-times always raise,
    // quoting their text.
    return std::visit(Overloaded{
                          [](std::monostate) -> std::int64_t { return 0; },
                          [](std::int64_t value) { return value; },
                          [](double value) { return IntegerFromFloat(value); },
                          [](const std::string& value) { return TextAsInteger(value); },
                          [](const DateOnly& value) -> std::int64_t { NotConvertible(DateText(value.value), "integer"); },
                          [](const TDateTime& value) -> std::int64_t { NotConvertible(DateTimeText(value), "integer"); },
                      },
                      data_);
}

double TValue::AsFloat() const {
    return std::visit(Overloaded{
                          [](std::monostate) { return 0.0; },
                          [](std::int64_t value) { return static_cast<double>(value); },
                          [](double value) { return value; },
                          [](const std::string& value) { return TextAsFloat(value); },
                          [](const DateOnly& value) -> double { NotConvertible(DateText(value.value), "floating-point value"); },
                          [](const TDateTime& value) -> double { NotConvertible(DateTimeText(value), "floating-point value"); },
                      },
                      data_);
}

std::string TValue::AsString() const {
    return std::visit(Overloaded{
                          [](std::monostate) { return std::string(); },
                          [](std::int64_t value) { return std::to_string(value); },
                          [](double value) { return FloatText(value); },
                          [](const std::string& value) { return value; },
                          [](const DateOnly& value) { return DateText(value.value); },
                          [](const TDateTime& value) { return DateTimeText(value); },
                      },
                      data_);
}

TDateTime TValue::AsDateTime() const {
    // Numbers never convert to a date-time. Null gives a default-constructed TDateTime, and a date
    // gives its stored value unchanged.
    return std::visit(Overloaded{
                          [](std::monostate) { return TDateTime{}; },
                          [](std::int64_t value) -> TDateTime { NotConvertible(std::to_string(value), "date-time"); },
                          [](double value) -> TDateTime { NotConvertible(FloatText(value), "date-time"); },
                          [](const std::string& value) { return DateTimeFromText(value); },
                          [](const DateOnly& value) { return value.value; },
                          [](const TDateTime& value) { return value; },
                      },
                      data_);
}

}  // namespace vs
