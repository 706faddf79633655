// The full draw of a form: the head scripts and the boot script land in the places that
// HTML reads with letters of either case, the page's own title is kept or the form's
// added, and the controls' HTML stands where their tags were.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/web/PageRenderer.h"
#include "tests/platform/web/FormFixture.h"

namespace vs::test {
namespace {

class PageRendererTest : public FormFixture {
protected:
    std::string Draw(const std::string& page)
    {
        std::ofstream(folder_ / "frmProva.html") << page;
        auto form = Build(R"({"name": "lblX", "type": "TIWLabel", "Caption": "<b>x</b></BODY>", "RawText": true})",
                          R"(, "Title": "Prova", "LockUntilLoaded": false)");
        TTemplateCache templates(folder_);
        return TPageRenderer(templates).Render(*form, "/s/", 7, TPendingOutput{});
    }
};

constexpr char kHead[] = "<script src=\"/node_modules/jquery/dist/jquery.min.js\"></script><script src=\"/vsweb.js\"></script>";

TEST_F(PageRendererTest, ScriptsLandAfterTheHeadAndBeforeTheLastBodyEndOfEitherCase)
{
    struct Case {
        std::string page;
        std::string before;  // what the drawn page holds before the boot script
        std::string after;   // and from it on, up to its end
    };
    const std::string label = "<span id=\"LBLX\" name=\"LBLX\"><b>x</b></BODY></span>";
    const std::vector<Case> cases = {
        {"<HTML><Head lang=pt><TITLE>Minha</TITLE></HEAD><BODY>{%lblX%}</Body></HTML>",
         std::string("<HTML><Head lang=pt>") + kHead + "<TITLE>Minha</TITLE></HEAD><BODY>" + label,
         "</Body></HTML>"},
        // No head and no title; the last "</body>" of the page as drawn is the label's.
        {"<p>{%lblX%}</p>", std::string(kHead) + "<title>Prova</title><p><span id=\"LBLX\" name=\"LBLX\"><b>x</b>",
         "</BODY></span></p>"},
        {"<header>{%lblX%}</header><body></body>",  // "<header" is not "<head"
         std::string(kHead) + "<title>Prova</title><header>" + label + "</header><body>", "</body>"},
    };
    for (const auto& c : cases) {
        const std::string html = Draw(c.page);
        const auto boot = html.find("<script>VS.boot(");
        ASSERT_NE(boot, std::string::npos) << html;
        EXPECT_EQ(html.substr(0, boot), c.before);
        const auto bootEnd = html.find(");</script>", boot) + 11;
        EXPECT_EQ(html.substr(bootEnd), c.after);
    }
}

}  // namespace
}  // namespace vs::test
