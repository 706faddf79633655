#pragma once
// Conversions between numbers and their text. An integer text is optional leading
// blanks, an optional sign and decimal digits, nothing after them ("12;" and "1 2" are
// not numbers), within the type's range. Decimal numbers are written with the decimal
// separator of FormatSettings() (a comma) and read with either a comma or a point.

#include <cstdint>
#include <string>
#include <string_view>

namespace vs {

bool TryStrToInt(std::string_view text, std::int32_t& value);
bool TryStrToInt64(std::string_view text, std::int64_t& value);
std::int32_t StrToIntDef(std::string_view text, std::int32_t defaultValue);

// The decimal digits of `value`, after a "-" when negative, appended to `out`.
void AppendInteger(std::string& out, std::int64_t value);

// "1,5", "1.5", "-2", "3e2" are numbers; "", "1,5,0", "abc", "1 " are not.
bool TryStrToFloat(std::string_view text, double& value);
double StrToFloatDef(std::string_view text, double defaultValue);

// Shortest text that reads back as the same double ("18", "0,65", "-1,25").
std::string FloatToStr(double value);
std::string FloatToStr(double value, char decimalSeparator);

// Format pictures of digits: "0" a digit always written, "#" a digit written only when
// significant, one "." marking the decimal places, "," anywhere in the integer part
// asking for thousands grouping. "##0.00" writes 18 as "18,00" and 0.65 as "0,65".
// Rounds halves away from zero.
std::string FormatFloat(std::string_view format, double value);
std::string FormatFloat(std::string_view format, double value, char decimalSeparator,
                        char thousandSeparator);

// `value` rounded to `decimals` decimal places, halves away from zero; a product that
// floating point gives just below a whole number at that precision counts as it.
double RoundHalfAwayFromZero(double value, int decimals);

}  // namespace vs
