#pragma once
// Text routines of the platform. Text is std::string holding UTF-8 everywhere; UTF-16
// (std::u16string) appears only where a routine counts 16-bit code units, and UTF-32
// where it counts characters.
//
// Decoding UTF-8 never fails: a byte that does not start a valid sequence, or a
// sequence cut short, becomes U+FFFD (one per maximal invalid subpart, the Unicode
// recommendation), as a UTF-8 decoder of byte strings does. Encoding a lone surrogate
// writes U+FFFD.

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Numbers.h"

namespace vs {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
std::u32string Utf8ToUtf32(std::string_view text);
std::string Utf32ToUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);

// The text with every invalid byte sequence replaced by U+FFFD (valid text unchanged).
std::string SanitizeUtf8(std::string_view text);

// Appends the character that starts at `pos` to `out` as SanitizeUtf8 would (U+FFFD for
// an invalid part) and moves `pos` past it: for escaping routines that copy text in one
// pass and only look closer at bytes of 0x80 and above.
void AppendSanitizedUtf8(std::string& out, std::string_view text, std::size_t& pos);

// Case changes of the ASCII letters a-z / A-Z only; every other byte is kept.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Where `lowerNeedle` (ASCII letters in lower case) occurs in `text` with ASCII letters
// of either case, the first time at or after `from` / the last time; npos when it does
// not. The text is not copied.
std::size_t FindNoCase(std::string_view text, std::string_view lowerNeedle, std::size_t from = 0);
std::size_t RFindNoCase(std::string_view text, std::string_view lowerNeedle);

// Remove every character up to and including the blank (codes 0 to 32) at the
// start, the end, or both ends.
std::string Trim(std::string_view text);
std::string_view TrimView(std::string_view text);  // the same, as a view of `text`
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// The first `count` characters of `text`, counted as UTF-16 code units (as a browser
// counts an input's maxlength); a surrogate pair that the limit would cut is dropped
// whole. The whole text when it is not longer.
std::string LeftStr(std::string_view text, std::size_t count);

// The parts of `text` between occurrences of `delimiter`, empty parts kept:
// "a||b" gives a, "", b; "" gives one empty part. An empty delimiter gives the text.
std::vector<std::string> SplitString(std::string_view text, std::string_view delimiter);

// Joins `parts` with `separator` between two of them.
std::string JoinStrings(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace vs
