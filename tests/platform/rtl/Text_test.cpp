/*
 * Checks the runtime text helpers against literal expected results: UTF-8 conversion to and from
 * UTF-16 and UTF-32, where each invalid part becomes U+FFFD, and UTF-8 sanitizing. It also covers
 * ASCII-only case change, case-insensitive search from either end, trimming, a left cut counted in
 * UTF-16 units, and splitting and joining. The decode cases show how finely malformed input is
 * replaced.
 */
#include "platform/rtl/Text.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

// Both sides are std::string types, so the last case can carry an embedded NUL through the
// conversion and the comparison.
struct TDecodeCase {
    std::string Utf8;
    std::u16string Utf16;
};

// A sequence cut short yields a single U+FFFD. An overlong, surrogate or out-of-range sequence
// yields one U+FFFD per byte, so the counts in the expected strings matter.
TEST(Utf8ToUtf16, DecodesValidTextAndReplacesEachInvalidPart) {
    const TDecodeCase cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA7\xC3\xA3o", u"\u00E7\u00E3o"},                 // ção
        {"\xE2\x82\xAC", u"\u20AC"},                              // euro sign
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},                    // U+1F600 as a surrogate pair
        {"\xE7", u"\uFFFD"},                                      // lone Latin-1 byte
        {"a\x80" "b", u"a\uFFFDb"},                               // lone continuation byte
        {"\xE2\x82" "A", u"\uFFFDA"},                             // sequence cut short: one U+FFFD
        {"\xC0\x80", u"\uFFFD\uFFFD"},                            // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},                  // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},        // above U+10FFFF
        {"\xEF\xBF\xBD", u"\uFFFD"},                              // U+FFFD itself
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    // Streaming c.Utf8 names the failing input in the test output.
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Utf16) << c.Utf8;
}

TEST(Utf16ToUtf8, EncodesPairsAndReplacesLoneSurrogates) {
    EXPECT_EQ(Utf16ToUtf8(u"\u00E7\xD83D\xDE00"), "\xC3\xA7\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(u"a\xD83D" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Utf16ToUtf8(u"\xDE00"), "\xEF\xBF\xBD");
    // A round trip through UTF-16 must give back the same bytes for valid text.
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("Ação €")), "Ação €");
}

TEST(Utf8ToUtf32, CountsCodePoints) {
    // Three code points come out: one one-byte, one two-byte and one four-byte sequence each count
    // as one.
    EXPECT_EQ(Utf8ToUtf32("aç\xF0\x9F\x98\x80").size(), 3u);
    EXPECT_EQ(Utf32ToUtf8(U"aç\U0001F600"), "aç\xF0\x9F\x98\x80");
}

TEST(SanitizeUtf8, KeepsValidTextAndReplacesInvalidBytes) {
    EXPECT_EQ(SanitizeUtf8("Ação \xF0\x9F\x98\x80"), "Ação \xF0\x9F\x98\x80");
    EXPECT_EQ(SanitizeUtf8("a\xFF" "b\xE2\x82"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

// Only ASCII letters are mapped, so the accented letters keep their case while the ASCII o beside
// them changes.
TEST(CaseChange, ChangesAsciiLettersOnly) {
    EXPECT_EQ(UpperCase("abc xyz-09 ção"), "ABC XYZ-09 çãO");
    EXPECT_EQ(LowerCase("ABC XYZ-09 ÇÃO"), "abc xyz-09 ÇÃo");
}

TEST(FindNoCase, FindsAsciiLettersOfEitherCaseFirstAndLast) {
    const std::string page = "<HTML><Head><TITLE>x</title></HEAD><body>a</BODY><p></Body>";
    struct Caso {
        std::string_view agulha;
        std::size_t primeira;
        std::size_t ultima;
    };
    // Offsets are in bytes. "</body>" occurs twice in any case mix, at 42 and at 52, so it is the
    // one case whose first and last positions differ.
    const Caso casos[] = {
        {"<head", 6, 6},
        {"<title", 12, 12},
        {"</body>", 42, 52},
        {"html>", 1, 1},       // a needle that starts with a letter
        {"<frame", std::string::npos, std::string::npos},
        {"</body>x", std::string::npos, std::string::npos},  // longer than what is left
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(FindNoCase(page, caso.agulha), caso.primeira) << caso.agulha;
        EXPECT_EQ(RFindNoCase(page, caso.agulha), caso.ultima) << caso.agulha;
    }
    // Starting at 43 passes over the match at 42 and finds the one at 52.
    EXPECT_EQ(FindNoCase(page, "</body>", 43), 52u);
    EXPECT_EQ(FindNoCase(page, "</body>", 53), std::string::npos);
    // The upper and lower accented letters are different bytes, so the first "<ÇA" does not match.
    // That prefix takes 4 bytes (1 + 2 + 1), so the match starts at 4.
    EXPECT_EQ(FindNoCase("<ÇA<ça", "<ça"), 4u);  // bytes beyond ASCII compare as they are
    EXPECT_EQ(RFindNoCase("", "<a"), std::string::npos);
    EXPECT_EQ(FindNoCase("<a", "<a"), 0u);
}

TEST(Trim, RemovesBlanksAndControlCharactersAtTheEnds) {
    // Control bytes such as \x01 and \x1F are trimmed like blanks, but the inner blank between a
    // and b stays.
    EXPECT_EQ(Trim(" \t\r\n\x01 a b \x1F "), "a b");
    EXPECT_EQ(TrimLeft("  a  "), "a  ");
    EXPECT_EQ(TrimRight("  a  "), "  a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");  // no-break space is not a blank
}

TEST(LeftStr, CutsAtCharactersCountedAsABrowserCountsThem) {
    EXPECT_EQ(LeftStr("abcdef", 3), "abc");
    // ç and ã are two bytes each in UTF-8 but one UTF-16 unit each, so 3 units cover 5 bytes.
    EXPECT_EQ(LeftStr("ação", 3), "açã");                            // two bytes, one unit each
    EXPECT_EQ(LeftStr("ab", 5), "ab");
    const std::string comPar = "a\xF0\x9F\x98\x80" "b";  // one character outside the BMP
    // The four-byte character takes two UTF-16 units. A count of 2 would end inside the pair, so
    // the cut falls before it. A count of 3 takes it whole.
    EXPECT_EQ(LeftStr(comPar, 2), "a");                                // a pair is never split
    EXPECT_EQ(LeftStr(comPar, 3), "a\xF0\x9F\x98\x80");
    EXPECT_EQ(LeftStr("abc", 0), "");
}

TEST(SplitString, KeepsEmptyParts) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(SplitString("CRUD|E|12;3", "|"), (Parts{"CRUD", "E", "12;3"}));
    EXPECT_EQ(SplitString("a||b|", "|"), (Parts{"a", "", "b", ""}));
    // n separators give n + 1 parts, so empty input still gives one empty part. An empty separator
    // gives the whole input unsplit.
    EXPECT_EQ(SplitString("", "|"), (Parts{""}));
    EXPECT_EQ(SplitString("a, b", ", "), (Parts{"a", "b"}));
    EXPECT_EQ(SplitString("abc", ""), (Parts{"abc"}));
    EXPECT_EQ(JoinStrings({"MG", "SP", "RJ"}, ", "), "MG, SP, RJ");
    EXPECT_EQ(JoinStrings({}, ", "), "");
}

}  // namespace
}  // namespace vs
