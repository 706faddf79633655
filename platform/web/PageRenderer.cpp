#include "platform/web/PageRenderer.h"

#include <utility>

#include "platform/rtl/Escape.h"
#include "platform/rtl/Text.h"
#include "platform/web/DrawnPage.h"
#include "platform/web/HtmlWriter.h"

namespace vs {

namespace {

// Position right after the start tag of `element` ("head"), or npos. Letters of
// either case, as HTML reads them.
size_t AfterStartTag(const TDrawnPage& html, std::string_view element)
{
    const std::string open = "<" + std::string(element);
    for (size_t at = html.FindNoCase(open); at != std::string::npos; at = html.FindNoCase(open, at + 1)) {
        const size_t next = at + open.size();
        if (next < html.Size() && (html.At(next) == '>' || std::isspace(static_cast<unsigned char>(html.At(next))))) {
            const size_t close = html.FindNoCase(">", next);
            return close == std::string::npos ? std::string::npos : close + 1;
        }
    }
    return std::string::npos;
}

// A JSON string, quoted; text that is not UTF-8 goes out with U+FFFD in its place.
void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    AppendJsonEscaped(out, text, TJsonClosingTag::Keep);
    out += '"';
}

void AppendJsonStrings(std::string& out, const std::vector<std::string>& texts)
{
    out += '[';
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, texts[i]);
    }
    out += ']';
}

// JSON that can stand inside a <script> element.
std::string ScriptSafe(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '!')) out += "\\u003c";
        else out.push_back(text[i]);
    }
    return out;
}

}  // namespace

std::string BootData(const TIWAppForm& form, const std::string& sessionUrl, unsigned long track,
                     const TPendingOutput& output)
{
    // Written straight as JSON text: a document tree of the page's controls cost more
    // than the rest of drawing a small page. "</" stays as it is here; ScriptSafe takes
    // care of it where the data lands in a script element.
    std::string out;
    out.reserve(512);
    out += "{\"url\":";
    AppendJsonString(out, sessionUrl);
    out += ",\"track\":" + std::to_string(track);
    out += form.LockOnSubmit() ? ",\"lockOnSubmit\":true" : ",\"lockOnSubmit\":false";
    out += ",\"events\":{";
    bool first = true;
    for (const TIWControl* control : form.Controls()) {
        bool named = false;
        for (const auto& event : kAsyncEvents) {
            if (!control->HandlesEvent(event.event)) continue;
            if (!named) {
                if (!std::exchange(first, false)) out += ',';
                AppendJsonString(out, control->HTMLName());
                out += ":[";
            } else {
                out += ',';
            }
            named = true;
            AppendJsonString(out, event.wireName);
        }
        if (named) out += ']';
    }
    out += "},\"submit\":[";
    first = true;
    for (const TIWControl* control : form.Controls()) {
        if (!control->SubmitsValue()) continue;
        if (!std::exchange(first, false)) out += ',';
        AppendJsonString(out, control->HTMLName());
    }
    out += "],\"scripts\":";
    AppendJsonStrings(out, output.replyScripts);
    out += ",\"init\":";
    AppendJsonStrings(out, output.initScripts);
    out += ",\"focus\":";
    AppendJsonString(out, output.focus);
    out += ",\"alerts\":";
    AppendJsonStrings(out, output.alerts);
    out += '}';
    return out;
}

void TPageRenderer::Fill(const std::vector<TTemplatePiece>& pieces, const TIWAppForm& form, TDrawnPage& out,
                         const TParsedTemplate* page) const
{
    for (const auto& piece : pieces) {
        if (!piece.isTag) {
            out.Text() += piece.text;
        } else if (page != nullptr && piece.text == kPageContentTag) {
            Fill(page->bodyContent, form, out, nullptr);
        } else if (const TIWControl* control = form.FindControl(piece.text)) {
            THtmlWriter writer(out);
            control->Render(writer);
        } else {
            std::string value;
            form.UnknownTag(piece.text, value);
            out.Text() += value;
        }
    }
}

// The page is written into a text of its own, sized by the drawing thread's last page
// (its large labels shared, not copied, see TDrawnPage), and goes out as it was drawn:
// the scripts of the head and the boot script are pieces put in their places.
TDrawnPage TPageRenderer::Render(const TIWAppForm& form, const std::string& sessionUrl, unsigned long track,
                                 const TPendingOutput& output) const
{
    thread_local size_t lastWritten = 0;
    TDrawnPage html(lastWritten + lastWritten / 8);
    const auto page = templates_.Get(form.TemplateFile());
    if (form.MasterTemplate().empty()) Fill(page->whole, form, html, nullptr);
    else Fill(templates_.Get(form.MasterTemplate())->whole, form, html, page.get());
    lastWritten = html.Text().size();

    std::string head = std::string("<script src=\"") + kJQueryUrl + "\"></script><script src=\"" + kRuntimeUrl +
                       "\"></script>";
    if (form.LockUntilLoaded()) head += "<script>VS.lockUntilLoaded();</script>";
    if (html.FindNoCase("<title") == std::string::npos) head += "<title>" + HtmlEscape(form.Title()) + "</title>";
    std::string boot = "<script>VS.boot(" + ScriptSafe(BootData(form, sessionUrl, track, output)) + ");</script>";

    const size_t headFound = AfterStartTag(html, "head");
    const size_t headAt = headFound == std::string::npos ? 0 : headFound;
    const size_t bodyFound = html.RFindNoCase("</body>");
    // The boot script goes before the last </body> of the page as it stands with the head
    // scripts in: one found before the head's place ends up after them. The later place
    // is filled first, so that the earlier one still stands where it was found.
    const size_t bootAt = bodyFound == std::string::npos ? html.Size() : bodyFound;
    if (bootAt >= headAt) {
        html.Insert(bootAt, std::move(boot));
        html.Insert(headAt, std::move(head));
    } else {
        html.Insert(headAt, std::move(head));
        html.Insert(bootAt, std::move(boot));
    }
    return html;
}

}  // namespace vs
