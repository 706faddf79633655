/*
 * Draws a memo as a <textarea> and keeps its text as one string with line feeds. Lines splits that
 * string and SetLines joins lines back into it. SetText and SetEditable mark the Value and
 * ReadOnly properties for the next reply. Form-text settings and posted values change the fields
 * without marking anything.
 */
#include "platform/web/IWMemo.h"

#include <nlohmann/json.hpp>

#include "platform/rtl/Text.h"
#include "platform/web/FormSettings.h"
#include "platform/web/HtmlWriter.h"

namespace vs {

TIWMemo::TIWMemo(TIWAppForm* form, std::string name) : TIWControl(form, std::move(name)) {}

void TIWMemo::SetText(const std::string& value) { Assign(text_, value, TControlProp::Value); }

std::vector<std::string> TIWMemo::Lines() const
{
    std::vector<std::string> lines;
    // An empty text gives no lines, not one empty line.
    if (text_.empty()) return lines;
    for (auto& line : SplitString(text_, "\n")) {
        // A "\r" before each line feed is dropped, so "a\r\nb" gives "a" and "b".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    // A text ending in a line feed ends its last line there: "a\nb\n" splits into "a", "b", "",
    // and the empty last piece is dropped. Only one piece goes, so "a\n\n" gives "a" and "".
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// The lines are joined without a final line feed. So SetLines({"a", ""}) stores "a\n", which Lines
// reads back as just "a".
void TIWMemo::SetLines(const std::vector<std::string>& lines) { SetText(JoinStrings(lines, "\n")); }

// Editable is the inverse of the ReadOnly property, and WriteProperty sends it as readOnly =
// !editable_.
void TIWMemo::SetEditable(bool value) { Assign(editable_, value, TControlProp::ReadOnly); }

bool TIWMemo::LoadSetting(const std::string& key, const nlohmann::ordered_json& value)
{
    if (key == "Text") text_ = settings::Text(value);
    else if (key == "Lines") text_ = JoinStrings(settings::Lines(value), "\n");
    else if (key == "Editable") editable_ = settings::Bool(value);
    else if (key == "Required") required_ = settings::Bool(value);
    else if (key == "SubmitOnAsyncEvent") submitOnAsyncEvent_ = settings::Bool(value);
    else if (key == "ScrollBars")
        scrollBars_ = static_cast<TIWScrollBars>(settings::Choice(value, {"ssNone", "ssVertical", "ssHorizontal", "ssBoth"}));
    else return TIWControl::LoadSetting(key, value);
    return true;
}

std::string TIWMemo::ExtraStyle() const
{
    switch (scrollBars_) {
    case TIWScrollBars::ssVertical: return "overflow-x:hidden;overflow-y:scroll;";
    case TIWScrollBars::ssHorizontal: return "overflow-x:scroll;overflow-y:hidden;";
    case TIWScrollBars::ssBoth: return "overflow:scroll;";
    default: return {};
    }
}

void TIWMemo::Render(THtmlWriter& out) const
{
    out.Raw("<textarea");
    RenderCommonAttributes(out, true);
    // The readonly flag is likewise the inverse of editable_.
    out.Flag("readonly", !editable_);
    out.Flag("required", required_);
    out.Raw(">");
    // A line feed right after the start tag would be dropped by the HTML parser.
    if (!text_.empty() && text_.front() == '\n') out.Raw("\n");
    out.Text(text_);
    out.Raw("</textarea>");
}

bool TIWMemo::ApplyPostedValue(const std::string& value)
{
    // A memo that is not editable keeps its own text but still reports the posted value as well
    // formed, so the event goes on.
    if (editable_) text_ = value;
    return true;
}

void TIWMemo::WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const
{
    if (prop == TControlProp::Value) update["value"] = text_;
    else if (prop == TControlProp::ReadOnly) update["readOnly"] = !editable_;
    else TIWControl::WriteProperty(prop, update);
}

}  // namespace vs
