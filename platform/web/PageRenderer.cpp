#include "platform/web/PageRenderer.h"

#include <nlohmann/json.hpp>

#include "platform/rtl/Escape.h"
#include "platform/rtl/Text.h"
#include "platform/web/HtmlWriter.h"

namespace vs {

namespace {

using json = nlohmann::ordered_json;

// Position right after the start tag of `element` ("<head"), or npos.
size_t AfterStartTag(const std::string& lower, const std::string& element)
{
    size_t at = lower.find("<" + element);
    while (at != std::string::npos) {
        const size_t next = at + element.size() + 1;
        if (next < lower.size() && (lower[next] == '>' || std::isspace(static_cast<unsigned char>(lower[next])))) {
            const size_t close = lower.find('>', next);
            return close == std::string::npos ? std::string::npos : close + 1;
        }
        at = lower.find("<" + element, next);
    }
    return std::string::npos;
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
    json boot;
    boot["url"] = sessionUrl;
    boot["track"] = track;
    boot["lockOnSubmit"] = form.LockOnSubmit();
    json events = json::object();
    json submit = json::array();
    for (const TIWControl* control : form.Controls()) {
        json names = json::array();
        for (const auto& event : kAsyncEvents)
            if (control->HandlesEvent(event.event)) names.push_back(event.wireName);
        if (!names.empty()) events[control->HTMLName()] = std::move(names);
        if (control->SubmitsValue()) submit.push_back(control->HTMLName());
    }
    boot["events"] = std::move(events);
    boot["submit"] = std::move(submit);
    boot["scripts"] = output.replyScripts;
    boot["init"] = output.initScripts;
    boot["focus"] = output.focus;
    boot["alerts"] = output.alerts;
    // Texts that are not UTF-8 (bytes from elsewhere) go out with U+FFFD in their place.
    return boot.dump(-1, ' ', false, json::error_handler_t::replace);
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
            THtmlWriter writer;
            control->Render(writer);
            out += writer.Str();
        } else {
            std::string value;
            form.UnknownTag(piece.text, value);
            out += value;
        }
    }
}

std::string TPageRenderer::Render(const TIWAppForm& form, const std::string& sessionUrl, unsigned long track,
                                  const TPendingOutput& output) const
{
    const auto page = templates_.Get(form.TemplateFile());
    std::string html;
    if (form.MasterTemplate().empty()) Fill(page->whole, form, html, nullptr);
    else Fill(templates_.Get(form.MasterTemplate())->whole, form, html, page.get());

    std::string head = std::string("<script src=\"") + kJQueryUrl + "\"></script><script src=\"" + kRuntimeUrl +
                       "\"></script>";
    if (form.LockUntilLoaded()) head += "<script>VS.lockUntilLoaded();</script>";
    std::string lower = LowerCase(html);
    if (lower.find("<title") == std::string::npos) head += "<title>" + HtmlEscape(form.Title()) + "</title>";
    const size_t headAt = AfterStartTag(lower, "head");
    html.insert(headAt == std::string::npos ? 0 : headAt, head);

    const std::string boot = "<script>VS.boot(" + ScriptSafe(BootData(form, sessionUrl, track, output)) + ");</script>";
    lower = LowerCase(html);
    const size_t bodyEnd = lower.rfind("</body>");
    html.insert(bodyEnd == std::string::npos ? html.size() : bodyEnd, boot);
    return html;
}

}  // namespace vs
