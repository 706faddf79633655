// UTF-8 / UTF-16 / UTF-32 conversions. Decoding follows the Unicode "maximal subpart"
// practice: each maximal prefix of a valid sequence that is cut short, and each byte
// that cannot start one, becomes one U+FFFD.

#include <cstdint>

#include "platform/rtl/Text.h"

namespace vs {
namespace {

// Continuation bytes have the form 10xxxxxx, 0x80 to 0xBF.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the sequence a lead byte announces, 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
    // C0 and C1 could only start overlong two-byte forms, and F5 to FF only code points above
    // U+10FFFF. These bytes and lone continuation bytes fall through to 0.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The valid range of the second byte, which excludes overlong forms, surrogates and
// code points above U+10FFFF.
bool SecondByteValid(unsigned char lead, unsigned char second) {
    // Because the second byte is checked against its range, a bad sequence stops there. For
    // example, E0 80 is rejected at 80: E0 gives one U+FFFD and the 80 then gives its own.
    switch (lead) {
        // A second byte of A0 or above rules out overlong forms of code points below U+0800.
        case 0xE0: return second >= 0xA0 && second <= 0xBF;
        // A second byte of 9F or below stops before the surrogates U+D800 to U+DFFF.
        case 0xED: return second >= 0x80 && second <= 0x9F;
        // A second byte of 90 or above rules out overlong forms of code points below U+10000.
        case 0xF0: return second >= 0x90 && second <= 0xBF;
        // A second byte of 8F or below keeps the result at or below U+10FFFF.
        case 0xF4: return second >= 0x80 && second <= 0x8F;
        default: return IsContinuation(second);
    }
}

// No decoded value reaches this marker, since the largest is 0x10FFFF. It therefore cannot be
// confused with a genuine U+FFFD in the text, which AppendSanitizedUtf8 copies as it stands.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the code point at `pos` and advances `pos` past it; an invalid part gives
// kInvalid and is skipped.
char32_t DecodeRaw(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const int length = SequenceLength(lead);
    if (length == 1) {
        ++pos;
        return lead;
    }
    if (length == 0) {
        ++pos;
        return kInvalid;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is é.
    char32_t code = lead & (0xFF >> (length + 1));
    std::size_t next = pos + 1;
    for (int i = 1; i < length; ++i, ++next) {
        // A sequence cut off by the end of the text gives one kInvalid for all its bytes, and pos
        // ends at text.size().
        if (next >= text.size()) {
            pos = next;
            return kInvalid;
        }
        const auto byte = static_cast<unsigned char>(text[next]);
        const bool valid = (i == 1) ? SecondByteValid(lead, byte) : IsContinuation(byte);
        if (!valid) {
            // pos stops on the offending byte, not past it, so that byte is decoded afresh as the
            // start of the next character. For example, E2 82 41 gives one U+FFFD and then "A".
            pos = next;
            return kInvalid;
        }
        code = (code << 6) | (byte & 0x3F);
    }
    pos = next;
    return code;
}

char32_t DecodeOne(std::string_view text, std::size_t& pos) {
    const char32_t code = DecodeRaw(text, pos);
    return code == kInvalid ? kReplacementChar : code;
}

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

}  // namespace

void AppendUtf8(std::string& out, char32_t code) {
    // Surrogates and values above U+10FFFF have no UTF-8 form, so they are written as U+FFFD (EF
    // BF BD).
    if (IsSurrogate(code) || code > 0x10FFFF) code = kReplacementChar;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::u32string Utf8ToUtf32(std::string_view text) {
    std::u32string result;
    // UTF-8 holds at most one code point per byte, so this reservation is never outgrown.
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) result += DecodeOne(text, pos);
    return result;
}

std::string Utf32ToUtf8(std::u32string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char32_t code : text) AppendUtf8(result, code);
    return result;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t code = DecodeOne(text, pos);
        if (code < 0x10000) {
            result += static_cast<char16_t>(code);
        } else {
            // Example: U+1F600 has offset 0xF600. Its top ten bits, 0x3D, give D83D, and its low
            // ten bits, 0x200, give DE00.
            const char32_t offset = code - 0x10000;
            result += static_cast<char16_t>(0xD800 + (offset >> 10));
            result += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        }
    }
    return result;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // A high surrogate is combined only with a low surrogate right after it; any other unit is
        // written on its own.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(result, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(result, unit);  // a lone surrogate writes U+FFFD
        }
    }
    return result;
}

void AppendSanitizedUtf8(std::string& out, std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    // A valid character is copied byte for byte from the text, not re-encoded, so valid input
    // comes out identical. An invalid part becomes one U+FFFD, however many bytes DecodeRaw
    // skipped.
    if (DecodeRaw(text, pos) == kInvalid)
        AppendUtf8(out, kReplacementChar);
    else
        out.append(text.substr(start, pos - start));
}

std::string SanitizeUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    // Each call moves pos forward by at least one byte, so the loop ends.
    for (std::size_t pos = 0; pos < text.size();) AppendSanitizedUtf8(result, text, pos);
    return result;
}

}  // namespace vs
