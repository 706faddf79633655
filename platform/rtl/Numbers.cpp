/*
 * Parses and formats numbers using the process's Brazilian separators. Integers and floats are
 * read through std::from_chars after light cleanup of signs, blanks and commas. Formatting and
 * rounding turn a double into its shortest round-trip decimal digits (TDecimal) and round those
 * digits as text. The digits are then either laid out by a picture (FormatFloat) or read back
 * (RoundHalfAwayFromZero), so 2.675 rounds to 2.68 as written.
 */
#include "platform/rtl/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/rtl/FormatSettings.h"

namespace vs {
namespace {

std::string_view SkipLeadingBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

template <typename Int>
bool ParseInteger(std::string_view text, Int& value) {
    text = SkipLeadingBlanks(text);
    // from_chars accepts no '+', so it is removed here. "+-5" is refused because the stripped "-5"
    // would otherwise parse.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    Int parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Trailing blanks or letters fail the end check. A value outside Int, such as "2147483648" for
    // int32, fails with result_out_of_range.
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

// A finite double as plain decimal digits: sign, integer digits, fraction digits; the
// shortest digits that read back as the same double.
struct TDecimal {
    bool Negative = false;
    std::string Integer;   // at least one digit
    std::string Fraction;  // possibly empty
};

TDecimal ToDecimal(double value) {
    // Fixed notation of a double can run to a few hundred characters (1e308 has 309 integer
    // digits), hence the large buffer.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    TDecimal decimal;
    if (!text.empty() && text.front() == '-') {
        decimal.Negative = true;
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    decimal.Integer = std::string(text.substr(0, point));
    if (point != std::string_view::npos) decimal.Fraction = std::string(text.substr(point + 1));
    return decimal;
}

// Rounds to `places` fraction digits, a half going away from zero.
void RoundDecimal(TDecimal& decimal, std::size_t places) {
    if (decimal.Fraction.size() <= places) {
        decimal.Fraction.append(places - decimal.Fraction.size(), '0');
        return;
    }
    // Only the first dropped digit decides. Integer "9" with Fraction "96" at one place rounds up,
    // and the carry turns "99" into "100", giving Integer "10" and Fraction "0".
    const bool up = decimal.Fraction[places] >= '5';
    decimal.Fraction.resize(places);
    if (!up) return;
    std::string digits = decimal.Integer + decimal.Fraction;
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i - 1];
    decimal.Integer = digits.substr(0, digits.size() - places);
    decimal.Fraction = digits.substr(digits.size() - places);
}

bool IsZero(const TDecimal& decimal) {
    // Lets FormatFloat drop the sign of a value that rounds to zero, so -0.001 under "0.00" prints
    // 0,00.
    return decimal.Integer.find_first_not_of('0') == std::string::npos &&
           decimal.Fraction.find_first_not_of('0') == std::string::npos;
}

std::string GroupThousands(const std::string& digits, char separator) {
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit whose count of digits from it to the end is a
        // multiple of three: "1234567" gives "1.234.567".
        if (i > 0 && (digits.size() - i) % 3 == 0) result += separator;
        result += digits[i];
    }
    return result;
}

struct TFloatPicture {
    std::string_view Prefix, Suffix;  // of the format
    std::size_t MinInteger = 0, MinFraction = 0, MaxFraction = 0;
    bool Grouping = false;
};

TFloatPicture ParsePicture(std::string_view format) {
    // Only the part before the first ";" is used. For "R$ #,##0.00" the prefix is "R$ ", grouping
    // is on, MinInteger is 1 and both fraction counts are 2; a '#' before the point counts
    // nothing.
    format = format.substr(0, format.find(';'));
    TFloatPicture picture;
    const auto first = format.find_first_of("0#.,");
    const auto last = format.find_last_of("0#.,");
    // Without picture characters the whole format is the prefix, and the value follows it rounded
    // to a whole number.
    if (first == std::string_view::npos) {
        picture.Prefix = format;
        return picture;
    }
    picture.Prefix = format.substr(0, first);
    picture.Suffix = format.substr(last + 1);
    bool inFraction = false;
    for (char c : format.substr(first, last - first + 1)) {
        if (c == '.') {
            inFraction = true;
        } else if (c == ',' && !inFraction) {
            picture.Grouping = true;
        } else if (c == '0') {
            ++(inFraction ? picture.MinFraction : picture.MinInteger);
            if (inFraction) ++picture.MaxFraction;
        } else if (c == '#' && inFraction) {
            ++picture.MaxFraction;
        }
    }
    return picture;
}

}  // namespace

bool TryStrToInt(std::string_view text, std::int32_t& value) { return ParseInteger(text, value); }
bool TryStrToInt64(std::string_view text, std::int64_t& value) { return ParseInteger(text, value); }

std::int32_t StrToIntDef(std::string_view text, std::int32_t defaultValue) {
    std::int32_t value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

void AppendInteger(std::string& out, std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

bool TryStrToFloat(std::string_view text, double& value) {
    text = SkipLeadingBlanks(text);
    std::string normalized(text);
    if (!normalized.empty() && normalized.front() == '+') normalized.erase(0, 1);
    // A ',' is taken as the decimal point, so "0,65" and "0.65" both read 0.65, while "1.000,5"
    // becomes "1.000.5" and fails.
    for (char& c : normalized) {
        if (c == ',') c = '.';
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed) return false;  // no "inf", "nan", hexadecimal or blanks
    }
    if (normalized.empty()) return false;
    double parsed = 0;
    const char* end = normalized.data() + normalized.size();
    const auto result = std::from_chars(normalized.data(), end, parsed);
    // Overflow such as "1e999" gives result_out_of_range and is refused.
    if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

double StrToFloatDef(std::string_view text, double defaultValue) {
    double value = 0;
    return TryStrToFloat(text, value) ? value : defaultValue;
}

std::string FloatToStr(double value) { return FloatToStr(value, FormatSettings().DecimalSeparator); }

std::string FloatToStr(double value, char decimalSeparator) {
    char buffer[64];
    // Writes the shortest round-trip digits and switches to exponent form where that is shorter:
    // 0.65 gives "0,65" and 1e20 gives "1e+20".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == '.') c = decimalSeparator;
    return text;
}

std::string FormatFloat(std::string_view format, double value) {
    return FormatFloat(format, value, FormatSettings().DecimalSeparator, FormatSettings().ThousandSeparator);
}

std::string FormatFloat(std::string_view format, double value, char decimalSeparator,
                        char thousandSeparator) {
    if (!std::isfinite(value)) return FloatToStr(value, decimalSeparator);
    const TFloatPicture picture = ParsePicture(format);
    TDecimal decimal = ToDecimal(value);
    RoundDecimal(decimal, picture.MaxFraction);
    // Rounding has padded or cut the fraction to MaxFraction; trailing zeros now go down to
    // MinFraction, so "0.0#" shows 1.5 as 1,5 and 1.25 as 1,25.
    while (decimal.Fraction.size() > picture.MinFraction && decimal.Fraction.back() == '0')
        decimal.Fraction.pop_back();
    // Leading zeros are dropped and then refilled up to MinInteger, so "#.##" shows 0.5 as ",5"
    // while "0.00" shows it as "0,50".
    std::string integer = decimal.Integer.substr(
        std::min(decimal.Integer.find_first_not_of('0'), decimal.Integer.size()));
    if (integer.size() < picture.MinInteger) integer.insert(0, picture.MinInteger - integer.size(), '0');
    if (picture.Grouping) integer = GroupThousands(integer, thousandSeparator);

    std::string text(picture.Prefix);
    // The sign comes after the prefix: "#,##0.00" formats -1234.567 as "-1.234,57".
    if (decimal.Negative && !IsZero(decimal)) text += '-';
    text += integer;
    if (!decimal.Fraction.empty()) (text += decimalSeparator) += decimal.Fraction;
    text += picture.Suffix;
    return text;
}

double RoundHalfAwayFromZero(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0) return value;
    TDecimal decimal = ToDecimal(value);
    RoundDecimal(decimal, static_cast<std::size_t>(decimals));
    // The text always uses '.', which from_chars reads regardless of the settings; -0.5 with 0
    // places builds "-1." and so gives -1.
    const std::string text = (decimal.Negative ? "-" : "") + decimal.Integer + "." + decimal.Fraction;
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

}  // namespace vs
