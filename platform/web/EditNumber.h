#pragma once
// The numbers of number edits: how their text reads, what they accept, and how a number
// is written into them. The client runtime (vsweb.js) applies the same rules in the
// browser, with the same messages.
//
// A number text is, after the blanks around it (codes 0 to 32): an optional minus, digits,
// and at most one decimal separator, a comma or a point ("18,5", "18.5", ",5", "-2",
// "5,"). There is no digit grouping and no exponent: "1.234,56", "1,234.56", "1.234.567",
// "1e3", "+5", "1 000" and "" are not number texts. A point is always a decimal separator,
// so "1.234" reads one point two three four (and is refused where at most two decimals
// are allowed).

#include <optional>
#include <string>
#include <string_view>

namespace vs {

struct TEditNumberRules {
    bool Whole = false;          // whole numbers only: an optional minus and digits
    std::optional<double> Min;   // inclusive limits
    std::optional<double> Max;
    int Decimals = -1;           // most decimal places; -1: no limit
};

// The number a number text holds; nothing for any other text (and for one too large
// for a double).
std::optional<double> ReadEditNumber(std::string_view text);

// Empty when an edit with these rules accepts `text`, else the sentence that tells the
// user what to type. Blanks alone are accepted (the edit reads 0): whether a value is
// required is the page's matter. Decimal places are counted without trailing zeros
// ("18,500" has one).
std::string EditNumberRefusal(std::string_view text, const TEditNumberRules& rules);

// The text a number edit shows for `value`: the shortest digits that read back as the
// same double, never an exponent, a comma as decimal separator, rounded to `decimals`
// places when that is 0 or more ("18", "0,65", "-1,25", "1000000000000000000000").
// Throws std::invalid_argument for infinity and NaN.
std::string EditNumberText(double value, int decimals = -1);

// `value` with a point as decimal separator, the form of the data attributes that the
// client runtime reads ("0.5").
std::string EditNumberAttribute(double value);

}  // namespace vs
