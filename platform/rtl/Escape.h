#pragma once
// Escaping of text for the place where it lands in a page. Every routine takes UTF-8
// and gives valid UTF-8: invalid byte sequences become U+FFFD.

#include <string>
#include <string_view>

namespace vs {

// HTML element text and attribute values (quoted with " or '): & < > " ' as entities.
std::string HtmlEscape(std::string_view text);
// The same, appended to `out` (a page or a listing built in one text).
void AppendHtmlEscaped(std::string& out, std::string_view text);

// The inside of a JavaScript string literal quoted with `quote` (' or "): backslash,
// the quote, CR, LF, tab, U+2028 and U+2029 as escapes; other control characters as
// \uXXXX; "</" as "<\/" and "<!--" as "\x3C!--", so that the script cannot end or
// confuse the HTML script element that carries it. Any other `quote` is an error
// (std::invalid_argument).
std::string JsStringEscape(std::string_view text, char quote);

// The inside of a script string literal that stands in a javascript: address (an href):
// as JsStringEscape, and "%" as the script escape \x25, which the browser's
// percent-decoding of the address leaves alone. Escape the result for the attribute too.
std::string JsAddressStringEscape(std::string_view text, char quote);

// What JsonEscape does with "</": write it as "<\/" (allowed by JSON), which keeps JSON
// that is embedded in a page's script safe, or keep it, for JSON that goes out as a
// reply of its own.
enum class TJsonClosingTag { Escape, Keep };

// The inside of a JSON string value (without the enclosing quotes): " and \ and the
// control characters escaped by the JSON rules; "</" as `closingTag` says.
std::string JsonEscape(std::string_view text, TJsonClosingTag closingTag = TJsonClosingTag::Escape);
// The same, appended to `out` (for replies built in one text).
void AppendJsonEscaped(std::string& out, std::string_view text, TJsonClosingTag closingTag = TJsonClosingTag::Escape);

}  // namespace vs
