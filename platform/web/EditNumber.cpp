/*
 * Reads, checks and writes the text of number edits. ReadEditNumber turns a comma into a point so
 * that std::from_chars can parse the text. EditNumberRefusal trims the text, reads it once, then
 * tests the rules in a fixed order (whole, readable, decimals, range) and returns the sentence of
 * the first that fails. EditNumberText and EditNumberAttribute both go through FixedText and
 * differ only in the separator and the optional rounding.
 */
#include "platform/web/EditNumber.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"

namespace vs {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True for an optional minus followed by at least one digit and nothing else: "-" and "18,0" are
// not whole texts.
bool IsWholeText(std::string_view text)
{
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

// Decimal places of a number text, trailing zeros not counted.
int DecimalPlaces(std::string_view text)
{
    // Counts from the first separator: "18,500" leaves "500", trimmed to "5", so one place; "5,"
    // has none.
    const size_t separator = text.find_first_of(",.");
    if (separator == std::string_view::npos) return 0;
    std::string_view places = text.substr(separator + 1);
    while (!places.empty() && places.back() == '0') places.remove_suffix(1);
    return static_cast<int>(places.size());
}

// Shortest digits that read back as `value`, in fixed notation, with a point.
std::string FixedText(double value)
{
    // -0 compares equal to 0, so this assignment makes it +0 and to_chars writes "0" rather than
    // "-0".
    if (value == 0) value = 0;  // no "-0"
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string DecimalsMessage(int decimals)
{
    if (decimals == 0) return "Digite um número sem casas decimais.";
    if (decimals == 1) return "Digite no máximo uma casa decimal.";
    return "Digite no máximo " + std::to_string(decimals) + " casas decimais.";
}

std::string RangeMessage(const TEditNumberRules& rules)
{
    // Called only when at least one limit is set, so when Min is absent Max is present.
    if (rules.Min && rules.Max)
        return "Digite um número de " + EditNumberText(*rules.Min) + " a " + EditNumberText(*rules.Max) + ".";
    if (rules.Min) return "Digite um número maior ou igual a " + EditNumberText(*rules.Min) + ".";
    return "Digite um número menor ou igual a " + EditNumberText(*rules.Max) + ".";
}

}  // namespace

std::optional<double> ReadEditNumber(std::string_view text)
{
    // Copied so that separators can be rewritten in place, because from_chars only reads a point.
    std::string number = Trim(text);
    size_t digits = 0;
    size_t separators = 0;
    // A minus counts only as the first character; "+", inner blanks, letters and an exponent "e"
    // all refuse the text.
    for (size_t i = 0; i < number.size(); ++i) {
        char& c = number[i];
        if (IsDigit(c)) ++digits;
        else if (c == ',' || c == '.') {
            c = '.';
            if (++separators > 1) return std::nullopt;
        } else if (c != '-' || i != 0) {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    double value = 0;
    const char* end = number.data() + number.size();
    const auto result = std::from_chars(number.data(), end, value);
    // A value too large makes from_chars fail, and the end check refuses any text it stopped short
    // of; " -18,5 " becomes "-18.5" and reads -18.5.
    if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string EditNumberRefusal(std::string_view text, const TEditNumberRules& rules)
{
    const std::string number = Trim(text);
    if (number.empty()) return {};
    const std::optional<double> value = ReadEditNumber(number);
    // The whole rule goes by the text, so "18,0" is refused even though it reads as a whole
    // number.
    if (rules.Whole && (!IsWholeText(number) || !value)) return "Digite um número inteiro, só com algarismos.";
    if (!value) return "Digite um número, com vírgula antes das casas decimais (por exemplo: 18,5).";
    // Counts places in the text as typed, comma or point; with Decimals 2, "1.234" has three
    // places and is refused.
    if (rules.Decimals >= 0 && DecimalPlaces(number) > rules.Decimals) return DecimalsMessage(rules.Decimals);
    if ((rules.Min && *value < *rules.Min) || (rules.Max && *value > *rules.Max)) return RangeMessage(rules);
    return {};
}

std::string EditNumberText(double value, int decimals)
{
    if (!std::isfinite(value)) throw std::invalid_argument("a number edit takes a finite number");
    if (decimals >= 0) value = RoundHalfAwayFromZero(value, decimals);
    // Example: 0.65 with decimals -1 skips rounding, FixedText gives "0.65", and the loop makes it
    // "0,65".
    std::string text = FixedText(value);
    for (char& c : text)
        if (c == '.') c = ',';
    return text;
}

std::string EditNumberAttribute(double value) { return FixedText(value); }

}  // namespace vs
