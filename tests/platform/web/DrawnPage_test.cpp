// A drawn page of written text and shared texts reads as the one text they make: tags
// are found wherever the seams between the pieces fall, additions land where they are
// put, and a shared text goes out as it stands, not copied.
#include "platform/web/DrawnPage.h"

#include <gtest/gtest.h>

#include "platform/rtl/Text.h"

namespace vs::test {
namespace {

// A page made of `parts`, every second one shared (the first is written); also the text
// they make together.
struct TLaidOut {
    TDrawnPage page;
    std::string whole;
    std::vector<std::shared_ptr<const std::string>> shared;
};

TLaidOut LayOut(const std::vector<std::string>& parts)
{
    TLaidOut laid;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i % 2 == 0) {
            laid.page.Text() += parts[i];
        } else {
            laid.shared.push_back(std::make_shared<const std::string>(parts[i]));
            laid.page.Share(laid.shared.back());
        }
        laid.whole += parts[i];
    }
    return laid;
}

// Seams inside the needles, pieces shorter than a needle, empty pieces, and matches at
// both ends of the page and of its pieces.
const std::vector<std::vector<std::string>> kLayouts = {
    {"<html><HEAD>", "<p>rows</p>", "</bo", "DY>", "</html>"},
    {"<", "/", "b", "o", "dy>x</BODY", ">"},
    {"", "</body>", "", "<title>", ""},
    {"<head lang=pt>a</body>b", "</Bo", "dy></b", "ody>", ""},
    {"<tit", "le", "", "><head>", "</body></body>"},
    {"plain text", "more", "and more"},
};

TEST(DrawnPageTest, ReadsAsTheTextItsPiecesMake)
{
    for (const auto& parts : kLayouts) {
        const TLaidOut laid = LayOut(parts);
        ASSERT_EQ(laid.page.Str(), laid.whole);
        ASSERT_EQ(laid.page.Size(), laid.whole.size());
        for (std::size_t at = 0; at < laid.whole.size(); ++at) EXPECT_EQ(laid.page.At(at), laid.whole[at]);
        for (const std::string needle : {"</body>", "<head", "<title", ">", "ml", "</bo", ""}) {
            EXPECT_EQ(laid.page.RFindNoCase(needle), RFindNoCase(laid.whole, needle)) << laid.whole << " / " << needle;
            for (std::size_t from = 0; from <= laid.whole.size() + 1; ++from)
                EXPECT_EQ(laid.page.FindNoCase(needle, from), FindNoCase(laid.whole, needle, from))
                    << laid.whole << " / " << needle << " from " << from;
        }
    }
}

TEST(DrawnPageTest, InsertsLandWhereTheyArePutAndSharedTextsGoOutUncopied)
{
    for (const auto& parts : kLayouts) {
        for (std::size_t at = 0; at <= LayOut(parts).whole.size(); ++at) {
            TLaidOut laid = LayOut(parts);
            laid.page.Insert(at, "[1]");
            laid.page.Insert(at, "[0]");  // before what stood there: the first insert
            laid.page.Insert(laid.page.Size(), "[end]");
            std::string expected = laid.whole;
            expected.insert(at, "[0][1]");
            expected += "[end]";
            ASSERT_EQ(laid.page.Str(), expected) << "at " << at;

            std::string sent;
            for (const auto& piece : laid.page.TakePieces()) sent += piece.bytes;
            EXPECT_EQ(sent, expected);
            EXPECT_EQ(laid.page.Str(), "") << "handed over";
        }
    }
    TLaidOut laid = LayOut({"<body>", std::string(100000, 'x'), "</body>"});
    laid.page.Insert(10, "<i>");  // inside the shared text
    const auto pieces = laid.page.TakePieces();
    const char* shared = laid.shared.front()->data();
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[1].bytes.data(), shared);
    EXPECT_EQ(pieces[3].bytes.data(), shared + 4);
    EXPECT_EQ(pieces[3].bytes.size(), 100000u - 4);
}

}  // namespace
}  // namespace vs::test
