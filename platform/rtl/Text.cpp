/*
 * ASCII-only case changes, case-insensitive search, trimming of bytes 0 to 32, truncation counted
 * in UTF-16 units, and splitting and joining of UTF-8 text. FindNoCase and RFindNoCase lower only
 * the text side of each comparison, so the needle must already be in lower case. LeftStr goes
 * through Utf8ToUtf16 and Utf16ToUtf8.
 */
#include "platform/rtl/Text.h"

namespace vs {
namespace {

// Bytes 0 to 32 count as blank: space, tab, line breaks and the other control codes. Bytes of 0x80
// and above are never blank, so trimming keeps multibyte characters whole.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares lowerNeedle.size() bytes of text starting at `at`; the callers here pass only positions
// where the needle still fits. Only the text side is lowered, so an upper-case letter in the
// needle never matches.
bool MatchesNoCase(std::string_view text, std::size_t at, std::string_view lowerNeedle) {
    for (std::size_t i = 0; i < lowerNeedle.size(); ++i)
        if (AsciiLower(text[at + i]) != lowerNeedle[i]) return false;
    return true;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string UpperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string LowerCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = AsciiLower(c);
    return result;
}

// A needle that starts with a character without case ("<head", "</body>") is searched
// for by that character first, which memchr does fast.
std::size_t FindNoCase(std::string_view text, std::string_view lowerNeedle, std::size_t from) {
    // An empty needle is found right at `from`, as std::string_view::find does, unless `from` is
    // past the end.
    if (lowerNeedle.empty()) return from <= text.size() ? from : std::string_view::npos;
    if (text.size() < lowerNeedle.size()) return std::string_view::npos;
    const std::size_t last = text.size() - lowerNeedle.size();
    const char first = lowerNeedle.front();
    // `last` is the final start where the needle still fits; a `from` beyond it skips the loop and
    // gives npos.
    for (std::size_t at = from; at <= last; ++at) {
        if (!IsAsciiLetter(first)) {
            // find jumps to the next occurrence of the needle's non-letter first byte; a hit past
            // `last` leaves no room for the rest of the needle.
            at = text.find(first, at);
            if (at == std::string_view::npos || at > last) return std::string_view::npos;
        }
        if (MatchesNoCase(text, at, lowerNeedle)) return at;
    }
    return std::string_view::npos;
}

std::size_t RFindNoCase(std::string_view text, std::string_view lowerNeedle) {
    if (text.size() < lowerNeedle.size()) return std::string_view::npos;
    // An empty needle is found at the end, where the last empty match lies.
    if (lowerNeedle.empty()) return text.size();
    const char first = lowerNeedle.front();
    // Starts at the last fitting position. The post-decrement test lets position 0 be tried
    // without the unsigned counter wrapping first.
    for (std::size_t at = text.size() - lowerNeedle.size() + 1; at-- > 0;) {
        if (!IsAsciiLetter(first)) {
            // rfind moves back to the nearest occurrence of the first byte at or before `at`;
            // after a failed match, the loop's decrement steps below it for the next try.
            at = text.rfind(first, at);
            if (at == std::string_view::npos) return std::string_view::npos;
        }
        if (MatchesNoCase(text, at, lowerNeedle)) return at;
    }
    return std::string_view::npos;
}

std::string TrimLeft(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlankOrControl(text[start])) ++start;
    return std::string(text.substr(start));
}

std::string TrimRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsBlankOrControl(text[end - 1])) --end;
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string_view TrimView(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
    return text;
}

std::string LeftStr(std::string_view text, std::size_t count) {
    std::u16string units = Utf8ToUtf16(text);
    // When the text fits, its original bytes come back unchanged, invalid sequences included. Only
    // a cut text is re-encoded, with U+FFFD in place of those sequences.
    if (units.size() <= count) return std::string(text);
    units.resize(count);
    // Example: "aé😀" is four units, because the emoji is a pair. A count of 3 keeps a, é and the
    // high half, which is dropped here, giving "aé".
    if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
    return Utf16ToUtf8(units);
}

std::vector<std::string> SplitString(std::string_view text, std::string_view delimiter) {
    if (delimiter.empty()) return {std::string(text)};
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Searching resumes after the whole delimiter, so occurrences do not overlap: "aaa" split by
    // "aa" gives "" and "a".
    for (std::size_t found; (found = text.find(delimiter, start)) != std::string_view::npos;
         start = found + delimiter.size())
        parts.emplace_back(text.substr(start, found - start));
    // The text after the last delimiter is always added, so "" and a trailing delimiter each yield
    // an empty last part.
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string JoinStrings(const std::vector<std::string>& parts, std::string_view separator) {
    std::string result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += separator;
        result += parts[i];
    }
    return result;
}

}  // namespace vs
