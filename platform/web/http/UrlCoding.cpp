/*
 * Decodes percent escapes and checks UTF-8 for request paths and form bodies. PercentDecode is the
 * one decoder. ParseFormFields runs it on each name and value with '+' as space, and
 * DecodePathSegments runs it on each segment without that, and both refuse everything when any
 * piece fails. SplitTarget only cuts the raw target and decodes nothing.
 */
#include "platform/web/http/UrlCoding.h"

namespace vs::http {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned codePoint = 0;
        // Two-byte sequences start at C2 because C0 and C1 could only begin overlong forms, and
        // leads above F4 would pass U+10FFFF. For "é" (C3 A9), the code point is 3<<6 | 0x29 =
        // 0xE9.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            codePoint = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            codePoint = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            codePoint = c & 0x07u;
        } else {
            return false;
        }
        if (i + length > n) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0u) != 0x80u) return false;
            codePoint = (codePoint << 6) | (cc & 0x3Fu);
        }
        // Refuses overlong three- and four-byte forms, code points past U+10FFFF and the surrogate
        // range.
        if ((length == 3 && codePoint < 0x800) || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // An escape needs two more characters: for "%4" at i=0, the test 2 >= 2 refuses it.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    // The check runs on the decoded bytes, so "%C3%A9" passes while a lone "%FF" makes the whole
    // text fail.
    if (!IsValidUtf8(out)) return std::nullopt;
    return out;
}

std::optional<std::vector<std::pair<std::string, std::string>>> ParseFormFields(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> fields;
    while (!text.empty()) {
        const size_t amp = text.find('&');
        const std::string_view piece = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        // Empty pieces from "a&&b" or a trailing '&' are skipped. A piece without '=' is all name,
        // with an empty value.
        if (piece.empty()) continue;
        const size_t eq = piece.find('=');
        auto name = PercentDecode(piece.substr(0, eq), true);
        auto value = PercentDecode(eq == std::string_view::npos ? std::string_view{} : piece.substr(eq + 1), true);
        if (!name || !value) return std::nullopt;
        fields.emplace_back(std::move(*name), std::move(*value));
    }
    return fields;
}

Target SplitTarget(std::string_view target)
{
    const size_t q = target.find('?');
    // Only the first '?' splits, so "/a?x=1?y" gives the query "x=1?y".
    if (q == std::string_view::npos) return {target, {}};
    return {target.substr(0, q), target.substr(q + 1)};
}

std::optional<std::vector<std::string>> DecodePathSegments(std::string_view path)
{
    // "/" alone yields one empty segment, and "/a/b/" yields "a", "b" and "".
    if (path.empty() || path.front() != '/') return std::nullopt;
    std::vector<std::string> segments;
    path.remove_prefix(1);
    while (true) {
        const size_t slash = path.find('/');
        auto segment = PercentDecode(path.substr(0, slash), false);
        // "%2F" decodes to '/', so checking after decoding keeps an encoded slash from joining two
        // segments into one.
        if (!segment || segment->find('\0') != std::string::npos || segment->find('\\') != std::string::npos ||
            segment->find('/') != std::string::npos)
            return std::nullopt;
        segments.push_back(std::move(*segment));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return segments;
}

}  // namespace vs::http
