/*
 * Checks the escaping helpers: HtmlEscape, JsStringEscape for the quote a text will sit in,
 * JsAddressStringEscape, and JsonEscape with AppendJsonEscaped. All of them replace invalid UTF-8
 * with U+FFFD, one per maximal invalid part. The JSON tests also check that escaping raw bytes
 * gives the same result as escaping them after SanitizeUtf8, and, over 2000 random texts, that the
 * result always parses with nlohmann::json.
 */
#include "platform/rtl/Escape.h"
#include "platform/rtl/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>

namespace vs {
namespace {

TEST(HtmlEscape, EscapesTheFiveSpecialCharacters) {
    EXPECT_EQ(HtmlEscape("<a href=\"x\">O'Brien & Cia</a>"),
              "&lt;a href=&quot;x&quot;&gt;O&#39;Brien &amp; Cia&lt;/a&gt;");
    EXPECT_EQ(HtmlEscape("Ação"), "Ação");
    // An invalid byte becomes one U+FFFD while the text around it is kept.
    EXPECT_EQ(HtmlEscape("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    // A sequence cut short becomes one U+FFFD; the three bytes of a surrogate become three.
    EXPECT_EQ(HtmlEscape("\xE2\x82<\xED\xA0\x80"), "\xEF\xBF\xBD&lt;\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(JsStringEscape, EscapesForTheQuoteItLandsIn) {
    struct TCase {
        std::string Text;
        char Quote;
        std::string Escaped;
    };
    const TCase cases[] = {
        {"It's \"ok\"", '\'', "It\\'s \"ok\""},
        {"It's \"ok\"", '"', "It's \\\"ok\\\""},
        {"C:\\pasta", '\'', "C:\\\\pasta"},
        {"linha1\r\nlinha2\tfim", '\'', "linha1\\r\\nlinha2\\tfim"},
        {"a\u2028b\u2029c", '\'', "a\\u2028b\\u2029c"},
        {std::string("nul\0bell\x07" "del\x7F", 13), '\'', "nul\\u0000bell\\u0007del\\u007F"},
        {"</script><script>alert(1)</script>", '"', "<\\/script><script>alert(1)<\\/script>"},
        {"<!--<script>", '\'', "\\x3C!--<script>"},
        {"Ação €", '\'', "Ação €"},
        {"bad\xC3", '\'', "bad\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsStringEscape(c.Text, c.Quote), c.Escaped) << c.Text;
    // A backtick is not an accepted quote and raises invalid_argument.
    EXPECT_THROW(JsStringEscape("x", '`'), std::invalid_argument);
}

TEST(JsAddressStringEscape, KeepsPercentSignsFromTheAddressDecoding) {
    // The percent sign is written as \x25, so "%25" becomes "\x2525" and a later address decoding
    // leaves it as typed.
    EXPECT_EQ(JsAddressStringEscape("100%25';x", '\''), "100\\x2525\\';x");
    EXPECT_EQ(JsAddressStringEscape("</a>", '\''), JsStringEscape("</a>", '\''));
}

TEST(JsonEscape, FollowsTheJsonRules) {
    // A slash alone stays as it is; only a "/" that follows "<" is escaped.
    EXPECT_EQ(JsonEscape("a\"b\\c/d</e"), "a\\\"b\\\\c/d<\\/e");
    EXPECT_EQ(JsonEscape("a\"</e", TJsonClosingTag::Keep), "a\\\"</e");
    EXPECT_EQ(JsonEscape("\b\f\n\r\t\x01"), "\\b\\f\\n\\r\\t\\u0001");
    EXPECT_EQ(JsonEscape("Ação"), "Ação");
}

TEST(JsonEscape, ReplacesInvalidUtf8AsSanitizingFirstWould) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct TCase {
        std::string Text;
        std::string Escaped;
    };
    const TCase cases[] = {
        {"fim\xC3", "fim" + fffd},                                  // cut short at the end
        {"\xC3</b>", fffd + "<\\/b>"},                              // cut short before "</"
        {"<\xFF/", "<" + fffd + "/"},                                // no "</" once replaced
        {"\xE2\x82x\"", fffd + "x\\\""},                           // one U+FFFD per maximal part
        {"\xED\xA0\x80", fffd + fffd + fffd},                         // a surrogate
        {"\xC0\xAF\n", fffd + fffd + "\\n"},                         // an overlong '/'
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},               // past U+10FFFF
        {"\xF0\x9F\x98\x80\x1F\x7F", "\xF0\x9F\x98\x80\\u001F\x7F"},  // valid 4-byte, controls
        {std::string("a\0b", 3), "a\\u0000b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonEscape(c.Text), c.Escaped) << c.Text;
        // Appending to text already in the buffer must add exactly what JsonEscape returns.
        std::string appended = "[\"";
        AppendJsonEscaped(appended, c.Text);
        EXPECT_EQ(appended, "[\"" + c.Escaped) << c.Text;
    }
    // With Keep, the cut sequence still becomes U+FFFD but "</" is not escaped.
    EXPECT_EQ(JsonEscape("\xC3</b>", TJsonClosingTag::Keep), fffd + "</b>");
}

TEST(JsonEscape, GivesValidJsonForAnyBytes) {
    // The fixed seed makes the 2000 random texts the same on every run; their lengths cycle from 0
    // to 39 bytes.
    std::mt19937 random(20240305);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        std::string text(static_cast<std::size_t>(round % 40), '\0');
        for (char& c : text) c = static_cast<char>(byte(random));
        const std::string json = "\"" + JsonEscape(text) + "\"";
        nlohmann::json parsed;
        ASSERT_NO_THROW(parsed = nlohmann::json::parse(json)) << json;
        EXPECT_EQ(parsed.get<std::string>(), SanitizeUtf8(text));
        // In Keep mode, escaping raw bytes must equal escaping the sanitized text.
        EXPECT_EQ(JsonEscape(text, TJsonClosingTag::Keep), JsonEscape(SanitizeUtf8(text), TJsonClosingTag::Keep));
    }
    EXPECT_EQ(nlohmann::json::parse("\"" + JsonEscape("x\"\n\\y") + "\"").get<std::string>(), "x\"\n\\y");
}

}  // namespace
}  // namespace vs
