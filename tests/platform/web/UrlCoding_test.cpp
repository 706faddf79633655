/*
 * Checks percent-decoding with UTF-8 checks, ordered form-field parsing, path splitting that
 * refuses hidden separators, and splitting a target at its first '?'.
 */
#include <gtest/gtest.h>

#include "platform/web/http/UrlCoding.h"

using namespace vs::http;

TEST(UrlCoding, PercentDecodeAcceptsValidAndRefusesBrokenEscapes)
{
    struct Case {
        std::string in;
        // When true, '+' decodes to a space, as in form fields.
        bool plus;
        std::optional<std::string> out;
    };
    const Case cases[] = {
        {"%41b+c", false, "Ab+c"},
        {"%41b+c", true, "Ab c"},
        {"%C3%A7", false, "\xC3\xA7"},  // ç
        {"%", false, std::nullopt},
        {"%4", false, std::nullopt},
        {"%zz", false, std::nullopt},
        {"%FF", false, std::nullopt},    // not UTF-8
        {"%C3", false, std::nullopt},    // cut short
        {"%ED%A0%80", false, std::nullopt},  // a surrogate
        {"", false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.in, c.plus), c.out) << c.in;
}

TEST(UrlCoding, FormFieldsKeepOrderAndEmptyValues)
{
    // "c" without '=' gets an empty value, the empty field between "&&" is skipped, and names are
    // decoded too.
    const auto fields = ParseFormFields("a=1&b=&c&&search%5Bvalue%5D=x+y");
    ASSERT_TRUE(fields);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"a", "1"}, {"b", ""}, {"c", ""}, {"search[value]", "x y"}};
    EXPECT_EQ(*fields, expected);
    EXPECT_FALSE(ParseFormFields("a=%zz"));
    EXPECT_FALSE(ParseFormFields("a=%ff"));
}

TEST(UrlCoding, PathSegmentsRefuseSeparatorsHiddenInEscapes)
{
    // A trailing slash leaves a last empty segment.
    EXPECT_EQ(*DecodePathSegments("/a/b%20c/"), (std::vector<std::string>{"a", "b c", ""}));
    EXPECT_EQ(*DecodePathSegments("/"), (std::vector<std::string>{""}));
    EXPECT_EQ(*DecodePathSegments("/../x"), (std::vector<std::string>{"..", "x"}));  // refused later, by the file server
    // An escaped slash, backslash or NUL would become a separator once decoded, so the whole path
    // is refused.
    EXPECT_FALSE(DecodePathSegments("/a%2Fb"));
    EXPECT_FALSE(DecodePathSegments("/a%5Cb"));
    EXPECT_FALSE(DecodePathSegments("/a%00b"));
    EXPECT_FALSE(DecodePathSegments("relative"));
    // Only the first '?' splits; later ones stay in the query.
    const auto target = SplitTarget("/x/y?a=1?b");
    EXPECT_EQ(target.path, "/x/y");
    EXPECT_EQ(target.query, "a=1?b");
}
