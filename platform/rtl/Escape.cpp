/*
 * Escapes text for HTML, JavaScript string literals and JSON. The HTML and JSON routines scan
 * bytes and copy each run that needs nothing in one append. They hand any byte of 0x80 or above to
 * AppendSanitizedUtf8. The script routine first turns the whole text into code points, so it can
 * look back at the previous character and ahead for "<!--". JsAddressStringEscape works on the
 * script routine's finished output, and the two Escape functions only reserve room and call their
 * Append twins.
 */
#include "platform/rtl/Escape.h"

#include <cstdio>
#include <stdexcept>

#include "platform/rtl/Text.h"

namespace vs {
namespace {

void AppendUnicodeEscape(std::string& out, char32_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(code));
    out += text;
}

// A byte JSON text takes as it is: ASCII from the space on, but the quote, the
// backslash and, when "</" is escaped, '<'. Bytes of 0x80 and above are checked as UTF-8.
bool IsPlainJson(char c, bool escapeClosingTag) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\' && !(escapeClosingTag && c == '<');
}

// A byte HTML text takes as it is: ASCII but the five special characters.
bool IsPlainHtml(char c) {
    return static_cast<unsigned char>(c) < 0x80 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    AppendHtmlEscaped(out, text);
    return out;
}

void AppendHtmlEscaped(std::string& out, std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // Most text needs nothing: copy it in runs.
        const std::size_t run = pos;
        while (pos < text.size() && IsPlainHtml(text[pos])) ++pos;
        out.append(text, run, pos - run);
        if (pos == text.size()) break;
        const char c = text[pos];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Takes the UTF-8 sequence at pos, or U+FFFD for a bad one. The loop continues without
            // advancing, so this call has to move pos past what it consumed.
            AppendSanitizedUtf8(out, text, pos);
            continue;
        }
        ++pos;
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
}

std::string JsStringEscape(std::string_view text, char quote) {
    if (quote != '\'' && quote != '"') throw std::invalid_argument("JsStringEscape: quote must be ' or \"");
    const std::u32string characters = Utf8ToUtf32(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        // Only the chosen quote is escaped, so with ' a " passes unchanged. A '/' is escaped only
        // right after '<', giving "<\/". "<!--" becomes "\x3C!--" because only its '<' is
        // replaced.
        if (c == U'\\') out += "\\\\";
        else if (c == static_cast<char32_t>(quote)) (out += '\\') += quote;
        else if (c == U'\n') out += "\\n";
        else if (c == U'\r') out += "\\r";
        else if (c == U'\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029) AppendUnicodeEscape(out, c);
        else if (c == U'/' && i > 0 && characters[i - 1] == U'<') out += "\\/";
        else if (c == U'<' && std::u32string_view(characters).substr(i, 4) == U"<!--") out += "\\x3C";
        else AppendUtf8(out, c);
    }
    return out;
}

std::string JsAddressStringEscape(std::string_view text, char quote) {
    std::string out;
    // The '%' is replaced after the script escaping, so the backslash of \x25 is not doubled.
    // Scanning bytes is enough because UTF-8 never uses 0x25 inside a multi-byte sequence.
    for (char c : JsStringEscape(text, quote)) {
        if (c == '%') out += "\\x25";
        else out += c;
    }
    return out;
}

void AppendJsonEscaped(std::string& out, std::string_view text, TJsonClosingTag closingTag) {
    const bool escapeClosingTag = closingTag == TJsonClosingTag::Escape;
    for (std::size_t pos = 0; pos < text.size();) {
        // Most text needs nothing: copy it in runs.
        const std::size_t run = pos;
        while (pos < text.size() && IsPlainJson(text[pos], escapeClosingTag)) ++pos;
        out.append(text, run, pos - run);
        if (pos == text.size()) break;
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c >= 0x80) {
            AppendSanitizedUtf8(out, text, pos);
            continue;
        }
        ++pos;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            // Reached only with TJsonClosingTag::Escape, since otherwise '<' counts as plain.
            // "</b>" gives "<\/b>", and a '<' not followed by '/' is copied alone.
            case '<':  // only when "</" is escaped
                out += '<';
                if (pos < text.size() && text[pos] == '/') {
                    out += "\\/";
                    ++pos;
                }
                break;
            default: AppendUnicodeEscape(out, c);
        }
    }
}

std::string JsonEscape(std::string_view text, TJsonClosingTag closingTag) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    AppendJsonEscaped(out, text, closingTag);
    return out;
}

}  // namespace vs
