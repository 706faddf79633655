/*
 * Checks how templates split into literal text and "{%name%}" tags, and how BodyContent picks out
 * the inside of a body element.
 */
#include <gtest/gtest.h>

#include "platform/web/TemplateCache.h"

using namespace vs;

namespace {

// Tag pieces are wrapped in angle brackets, so "a{%X%}b" shows as "a<X>b" and each case reads
// where the split fell.
std::string Show(const std::vector<TTemplatePiece>& pieces)
{
    std::string out;
    for (const auto& p : pieces) out += p.isTag ? "<" + p.text + ">" : p.text;
    return out;
}

}  // namespace

TEST(Template, SplitsTagsAndKeepsEverythingElseAsText)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"a{%X%}b", "a<X>b"},
        {"{%A_1.b%}{%C%}", "<A_1.b><C>"},
        {"{% X %}", "{% X %}"},
        {"{%%}", "{%%}"},
        {"{%X", "{%X"},
        {"{%X%", "{%X%"},
        {"{%{%Y%}", "{%<Y>"},
        {"%}{%", "%}{%"},
        {"", ""},
    };
    // A tag needs a name without spaces and a closing "%}"; anything short of that stays text, as
    // the first "{%" of "{%{%Y%}" does.
    for (const auto& c : cases) EXPECT_EQ(Show(SplitTemplate(c.in)), c.out) << c.in;
}

TEST(Template, BodyContentIsTheInsideOfTheBodyElement)
{
    EXPECT_EQ(BodyContent("<html><BODY class='x'>in{%A%}</body></html>"), "in{%A%}");
    // "<bodyguard" is no body tag, and without one the whole text comes back.
    EXPECT_EQ(BodyContent("<bodyguard>x</bodyguard>"), "<bodyguard>x</bodyguard>");
    EXPECT_EQ(BodyContent("fragment"), "fragment");
}
