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

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// "</" would end an HTML script element that carries the text.
bool StartsClosingTag(std::string_view text, std::size_t pos) {
    return text[pos] == '<' && pos + 1 < text.size() && text[pos + 1] == '/';
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    AppendHtmlEscaped(out, text);
    return out;
}

// Text that is all ASCII needs no check of its UTF-8; other text is checked first.
void AppendHtmlEscaped(std::string& out, std::string_view text) {
    std::string valid;
    if (!IsAscii(text)) text = valid = SanitizeUtf8(text);
    std::size_t plain = 0;  // start of the run of characters copied as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
            case '&': entity = "&amp;"; break;
            case '<': entity = "&lt;"; break;
            case '>': entity = "&gt;"; break;
            case '"': entity = "&quot;"; break;
            case '\'': entity = "&#39;"; break;
            default: continue;
        }
        out.append(text.substr(plain, i - plain)).append(entity);
        plain = i + 1;
    }
    out.append(text.substr(plain));
}

std::string JsStringEscape(std::string_view text, char quote) {
    if (quote != '\'' && quote != '"') throw std::invalid_argument("JsStringEscape: quote must be ' or \"");
    const std::u32string characters = Utf8ToUtf32(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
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
    for (char c : JsStringEscape(text, quote)) {
        if (c == '%') out += "\\x25";
        else out += c;
    }
    return out;
}

std::string JsonEscape(std::string_view text, TJsonClosingTag closingTag) {
    const std::string valid = SanitizeUtf8(text);
    std::string out;
    out.reserve(valid.size() + valid.size() / 8);
    for (std::size_t pos = 0; pos < valid.size(); ++pos) {
        const char c = valid[pos];
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    AppendUnicodeEscape(out, static_cast<unsigned char>(c));
                } else if (closingTag == TJsonClosingTag::Escape && StartsClosingTag(valid, pos)) {
                    out += "<\\/";
                    ++pos;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

}  // namespace vs
