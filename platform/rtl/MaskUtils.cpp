/*
 * Formats a value through an edit mask in three steps. SplitFields cuts the mask text into up to
 * three fields. ParseSlots turns the first field into literal and position slots. Fill walks the
 * slots while consuming the value's code points. Filling from the right reuses Fill by reversing
 * the slots and the value, then reversing the result.
 */
#include "platform/rtl/MaskUtils.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Text.h"

namespace vs {
namespace {

enum class TCase { Keep, Upper, Lower };

// One place of the mask: a literal written as it is, or a position for a value
// character with the case it is written in.
struct TSlot {
    bool Literal = false;
    char32_t Char = 0;
    TCase Case = TCase::Keep;
};

// ValueHasLiterals comes from the second field, Blank from the third field, and FromRight from a
// "!" in the mask.
struct TEditMask {
    std::vector<TSlot> Slots;
    bool ValueHasLiterals = true;
    char32_t Blank = U' ';
    bool FromRight = false;
};

bool IsPositionChar(char32_t c) {
    return std::u32string_view(U"09#LlAaCc").find(c) != std::u32string_view::npos;
}

// Splits the mask at the ";" that are not escaped by "\".
std::vector<std::u32string> SplitFields(const std::u32string& mask) {
    std::vector<std::u32string> fields(1);
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == U'\\' && i + 1 < mask.size()) {
            fields.back() += mask.substr(i, 2);
            ++i;
        } else if (mask[i] == U';' && fields.size() < 3) {
            fields.emplace_back();
        } else {
            fields.back() += mask[i];
        }
    }
    return fields;
}

std::vector<TSlot> ParseSlots(const std::u32string& mask, bool& fromRight) {
    std::vector<TSlot> slots;
    TCase currentCase = TCase::Keep;
    const TFormatSettings& settings = FormatSettings();
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char32_t c = mask[i];
        // A lone trailing "\" has no next character, falls through to the last branch and becomes
        // the literal '\'.
        if (c == U'\\' && i + 1 < mask.size()) {
            slots.push_back({true, mask[++i], TCase::Keep});
        } else if (c == U'!') {
            fromRight = true;
        } else if (c == U'<' && i + 1 < mask.size() && mask[i + 1] == U'>') {
            currentCase = TCase::Keep;
            ++i;
        } else if (c == U'>' || c == U'<') {
            currentCase = c == U'>' ? TCase::Upper : TCase::Lower;
        } else if (IsPositionChar(c)) {
            slots.push_back({false, 0, currentCase});
        } else if (c == U'/') {
            slots.push_back({true, static_cast<char32_t>(settings.DateSeparator), TCase::Keep});
        } else if (c == U':') {
            slots.push_back({true, static_cast<char32_t>(settings.TimeSeparator), TCase::Keep});
        } else if (c == U'_') {
            slots.push_back({true, U' ', TCase::Keep});
        } else {
            slots.push_back({true, c, TCase::Keep});
        }
    }
    return slots;
}

TEditMask ParseEditMask(std::string_view editMask) {
    const std::vector<std::u32string> fields = SplitFields(Utf8ToUtf32(editMask));
    TEditMask mask;
    mask.Slots = ParseSlots(fields[0], mask.FromRight);
    // Any second field that does not start with '0' keeps the literals in the value; an empty
    // second field keeps the default.
    if (fields.size() > 1 && !fields[1].empty()) mask.ValueHasLiterals = fields[1][0] != U'0';
    if (fields.size() > 2 && !fields[2].empty()) mask.Blank = fields[2][0];
    return mask;
}

char32_t ApplyCase(char32_t c, TCase textCase) {
    if (textCase == TCase::Upper && c >= U'a' && c <= U'z') return c - U'a' + U'A';
    if (textCase == TCase::Lower && c >= U'A' && c <= U'Z') return c - U'A' + U'a';
    return c;
}

// Fills the slots in order with the value's characters in order (both possibly reversed
// by the caller).
std::u32string Fill(const std::vector<TSlot>& slots, const std::u32string& value, const TEditMask& mask) {
    std::u32string result;
    std::size_t next = 0;
    for (const TSlot& slot : slots) {
        if (slot.Literal) {
            result += slot.Char;
            // A literal consumes the next value character only when the two are equal. So mask
            // "00/00" with "12/34" and with "1234" both give "12/34". With the "0" flag, the '/'
            // of "12/34" would fill a position instead.
            if (mask.ValueHasLiterals && next < value.size() && value[next] == slot.Char) ++next;
        } else {
            // Only ASCII letters change case. Value characters past the last position are never
            // read.
            result += next < value.size() ? ApplyCase(value[next++], slot.Case) : mask.Blank;
        }
    }
    return result;
}

}  // namespace

std::string FormatMaskText(std::string_view editMask, std::string_view value) {
    const TEditMask mask = ParseEditMask(editMask);
    if (mask.Slots.empty()) return {};
    std::u32string characters = Utf8ToUtf32(value);
    if (!mask.FromRight) return Utf32ToUtf8(Fill(mask.Slots, characters, mask));

    // After reversing, the value's last character meets the last position and the blanks gather on
    // the left: "!000" with "12" gives " 12".
    std::vector<TSlot> slots(mask.Slots.rbegin(), mask.Slots.rend());
    std::reverse(characters.begin(), characters.end());
    std::u32string result = Fill(slots, characters, mask);
    std::reverse(result.begin(), result.end());
    return Utf32ToUtf8(result);
}

}  // namespace vs
