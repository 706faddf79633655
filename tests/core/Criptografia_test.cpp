#include "core/Criptografia.h"

#include <gtest/gtest.h>

#include "platform/rtl/Text.h"

namespace vs {
namespace {

std::string FromUnits(const std::u16string& units) { return Utf16ToUtf8(units); }

TEST(Criptografia, EmptyTextStaysEmpty) {
    EXPECT_EQ(Criptografa(""), "");
    EXPECT_EQ(Descriptografa(""), "");
}

TEST(Criptografia, ReversesAndShiftsByPosition) {
    struct TCase {
        std::string Texto;
        std::string Embaralhado;
    };
    const TCase cases[] = {
        {"abc", "\x62\x63\x60"},       // c-1, b+1, a-1
        {"abcd", "\x63\x64\x61\x62"},  // d-1, c+1, b-1, a+1
        {"a", "\x60"},                 // a single character goes down by one
        {"~", "}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Criptografa(c.Texto), c.Embaralhado) << c.Texto;
        EXPECT_EQ(Descriptografa(c.Embaralhado), c.Texto) << c.Texto;
    }
}

TEST(Criptografia, EveryTextOfCodes1To126SurvivesTheRoundTrip) {
    for (int length = 1; length <= 126; ++length) {
        std::string texto;
        for (int i = 0; i < length; ++i) texto += static_cast<char>(1 + (i * 37 + length) % 126);
        const std::string embaralhado = Criptografa(texto);
        EXPECT_EQ(Utf8ToUtf16(embaralhado).size(), texto.size());
        EXPECT_EQ(Descriptografa(embaralhado), texto) << "length " << length;
    }
}

TEST(Criptografia, CharactersOutside1To126AreLostAsSpecified) {
    const std::string fffd = "\xEF\xBF\xBD";
    // Accented letters become U+FFFD in their place; inputs differing only there collide.
    EXPECT_EQ(Criptografa("ç"), fffd);
    EXPECT_EQ(Criptografa("ação"), "n" + fffd + fffd + "b");
    EXPECT_EQ(Criptografa("ação"), Criptografa("aéõo"));
    // Code 0 at an even position and 127 at an odd one survive; the opposite places do not.
    EXPECT_EQ(Criptografa(std::string("\0a", 2)), "`\x01");
    EXPECT_EQ(Descriptografa("`\x01"), std::string("\0a", 2));
    EXPECT_EQ(Criptografa("\x7F"), "~");
    EXPECT_EQ(Criptografa(std::string("\0", 1)), fffd);
    EXPECT_EQ(Criptografa("\x7F" "a"), "`" + fffd);
    // A code of 256 or more keeps its low byte only (š is U+0161, low byte 'a').
    EXPECT_EQ(Criptografa("\xC5\xA1"), "`");
    EXPECT_EQ(Descriptografa(Criptografa("\xC5\xA1")), "a");
    EXPECT_EQ(Criptografa("\xC4\x80"), fffd);  // U+0100: 0x00 - 1 = 0xFF
    // U+FFFD and invalid bytes stay U+FFFD.
    EXPECT_EQ(Criptografa(fffd), fffd);
    EXPECT_EQ(Descriptografa(fffd), fffd);
    EXPECT_EQ(Criptografa("\xE7"), fffd);
}

TEST(Criptografia, CountsUtf16CodeUnits) {
    // U+1F600 is two code units: DE00 at position 1 (odd), D83D at position 2 (even).
    const std::string embaralhado = Criptografa("\xF0\x9F\x98\x80");
    EXPECT_EQ(embaralhado, FromUnits(u"\uFFFD\x3E"));
    EXPECT_EQ(Utf8ToUtf16(embaralhado).size(), 2u);
    // Descriptografa picks its signs by the length in code units: n = 3 here (odd).
    EXPECT_EQ(Descriptografa("\xF0\x9F\x98\x80" "a"), "b" + FromUnits(u"\uFFFD\x3E"));
}

}  // namespace
}  // namespace vs
