// The full draw of a form: the head scripts and the boot script land in the places that
// HTML reads with letters of either case, the page's own title is kept or the form's
// added, and the controls' HTML stands where their tags were.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/web/HtmlWriter.h"
#include "platform/web/PageRenderer.h"
#include "tests/platform/web/FormFixture.h"

namespace vs::test {
namespace {

class PageRendererTest : public FormFixture {
protected:
    // `page` drawn with the raw label lblX showing `caption` and the escaped label lblY
    // showing `text`.
    std::string Draw(const std::string& page, const std::string& caption, const std::string& text = "")
    {
        std::ofstream(folder_ / "frmProva.html") << page;
        auto form = Build(R"({"name": "lblX", "type": "TIWLabel", "RawText": true, "Caption": )" +
                              nlohmann::json(caption).dump() + R"(}, {"name": "lblY", "type": "TIWLabel", "Caption": )" +
                              nlohmann::json(text).dump() + "}",
                          R"(, "Title": "Prova", "LockUntilLoaded": false)");
        TTemplateCache templates(folder_);
        return TPageRenderer(templates).Render(*form, "/s/", 7, TPendingOutput{}).Str();
    }
};

constexpr char kHead[] = "<script src=\"/node_modules/jquery/dist/jquery.min.js\"></script><script src=\"/vsweb.js\"></script>";

// A label's raw HTML lands in the page as it stands, whether it is copied into the page
// (a short one) or goes out as a piece of its own (a large one, a listing): tags in it
// count as the page's, and the scripts go where they would go in the page as one text.
TEST_F(PageRendererTest, ScriptsLandAfterTheHeadAndBeforeTheLastBodyEndOfEitherCase)
{
    struct Case {
        std::string page;
        std::string before;  // what the drawn page holds before the boot script
        std::string after;   // and from it on, up to its end
    };
    for (const std::string& rows : {std::string("x"), std::string(THtmlWriter::kShareFrom, 'x')}) {
        const std::string caption = "<b>" + rows + "</b></BODY>";
        const std::string label = "<span id=\"LBLX\" name=\"LBLX\">" + caption + "</span>";
        const std::vector<Case> cases = {
            {"<HTML><Head lang=pt><TITLE>Minha</TITLE></HEAD><BODY>{%lblX%}</Body></HTML>",
             std::string("<HTML><Head lang=pt>") + kHead + "<TITLE>Minha</TITLE></HEAD><BODY>" + label,
             "</Body></HTML>"},
            // No head and no title; the last "</body>" of the page as drawn is the label's.
            {"<p>{%lblX%}</p>", std::string(kHead) + "<title>Prova</title><p><span id=\"LBLX\" name=\"LBLX\"><b>" + rows + "</b>",
             "</BODY></span></p>"},
            {"<header>{%lblX%}</header><body></body>",  // "<header" is not "<head"
             std::string(kHead) + "<title>Prova</title><header>" + label + "</header><body>", "</body>"},
        };
        for (const auto& c : cases) {
            const std::string html = Draw(c.page, caption);
            const auto boot = html.find("<script>VS.boot(");
            ASSERT_NE(boot, std::string::npos) << html;
            EXPECT_EQ(html.substr(0, boot), c.before);
            const auto bootEnd = html.find(");</script>", boot) + 11;
            EXPECT_EQ(html.substr(bootEnd), c.after);
        }
    }
}

// The head and the title are looked for in a large label too, and an escaped label's
// text holds no tags at all.
TEST_F(PageRendererTest, TagsInALargeLabelCountAndInAnEscapedOneDoNot)
{
    const std::string rows(2 * THtmlWriter::kShareFrom, 'x');
    const std::string html = Draw("<html>{%lblX%}<body>{%lblY%}</body></html>", "<HEAD><title>" + rows + "</title>",
                                  "<head><title>" + rows + "</body>");
    const std::string escaped = "<span id=\"LBLY\" name=\"LBLY\">&lt;head&gt;&lt;title&gt;" + rows + "&lt;/body&gt;</span>";
    EXPECT_EQ(html.substr(0, html.find("<script>VS.boot(")),
              "<html><span id=\"LBLX\" name=\"LBLX\"><HEAD>" + std::string(kHead) + "<title>" + rows +
                  "</title></span><body>" + escaped);
    EXPECT_EQ(html.substr(html.rfind("</script>") + 9), "</body></html>");
}

}  // namespace
}  // namespace vs::test
