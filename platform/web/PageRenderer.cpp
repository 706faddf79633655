#include "platform/web/PageRenderer.h"

#include <utility>

#include "platform/rtl/Escape.h"
#include "platform/rtl/Text.h"
#include "platform/web/HtmlWriter.h"

namespace vs {

namespace {

// Position right after the start tag of `element` ("head"), or npos. Letters of
// either case, as HTML reads them.
size_t AfterStartTag(std::string_view html, std::string_view element)
{
    const std::string open = "<" + std::string(element);
    for (size_t at = FindNoCase(html, open); at != std::string_view::npos; at = FindNoCase(html, open, at + 1)) {
        const size_t next = at + open.size();
        if (next < html.size() && (html[next] == '>' || std::isspace(static_cast<unsigned char>(html[next])))) {
            const size_t close = html.find('>', next);
            return close == std::string_view::npos ? std::string_view::npos : close + 1;
        }
    }
    return std::string_view::npos;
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

void TPageRenderer::Fill(const std::vector<TTemplatePiece>& pieces, const TIWAppForm& form, std::string& out,
                         const TParsedTemplate* page) const
{
    for (const auto& piece : pieces) {
        if (!piece.isTag) {
            out += piece.text;
        } else if (page != nullptr && piece.text == kPageContentTag) {
            Fill(page->bodyContent, form, out, nullptr);
        } else if (const TIWControl* control = form.FindControl(piece.text)) {
            THtmlWriter writer(out);
            control->Render(writer);
        } else {
            std::string value;
            form.UnknownTag(piece.text, value);
            out += value;
        }
    }
}

// A page is drawn into a text of the drawing thread's that keeps its room from one draw
// to the next (a large page would otherwise be new memory, grown by copying, each time),
// then copied once into the text that goes out, of its final size, with the scripts of
// the head and the boot script put in their places.
std::string TPageRenderer::Render(const TIWAppForm& form, const std::string& sessionUrl, unsigned long track,
                                  const TPendingOutput& output) const
{
    static constexpr size_t kRoomKept = 4 << 20;
    thread_local std::string html;
    html.clear();
    const auto page = templates_.Get(form.TemplateFile());
    if (form.MasterTemplate().empty()) Fill(page->whole, form, html, nullptr);
    else Fill(templates_.Get(form.MasterTemplate())->whole, form, html, page.get());

    std::string head = std::string("<script src=\"") + kJQueryUrl + "\"></script><script src=\"" + kRuntimeUrl +
                       "\"></script>";
    if (form.LockUntilLoaded()) head += "<script>VS.lockUntilLoaded();</script>";
    if (FindNoCase(html, "<title") == std::string::npos) head += "<title>" + HtmlEscape(form.Title()) + "</title>";
    const std::string boot = "<script>VS.boot(" + ScriptSafe(BootData(form, sessionUrl, track, output)) + ");</script>";

    const size_t headFound = AfterStartTag(html, "head");
    const size_t headAt = headFound == std::string::npos ? 0 : headFound;
    const size_t bodyFound = RFindNoCase(html, "</body>");
    // The boot script goes before the last </body> of the page as it stands with the head
    // scripts in: one found before the head's place ends up after them.
    const size_t bootAt = bodyFound == std::string::npos ? html.size() : bodyFound;
    const std::string_view drawn(html);
    std::string out;
    out.reserve(html.size() + head.size() + boot.size());
    if (bootAt >= headAt) {
        out.append(drawn.substr(0, headAt)).append(head);
        out.append(drawn.substr(headAt, bootAt - headAt)).append(boot).append(drawn.substr(bootAt));
    } else {
        out.append(drawn.substr(0, bootAt)).append(boot);
        out.append(drawn.substr(bootAt, headAt - bootAt)).append(head).append(drawn.substr(headAt));
    }
    if (html.capacity() > kRoomKept) std::string().swap(html);
    return out;
}

}  // namespace vs
