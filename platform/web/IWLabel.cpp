/*
 * Draws a label as a <span> and sends its caption changes in asynchronous replies. The caption
 * sits behind a shared pointer that SetCaption replaces rather than edits. RawText decides both
 * how Render writes it (raw HTML or escaped text) and which key, "html" or "text", WriteProperty
 * uses.
 */
#include "platform/web/IWLabel.h"

#include <nlohmann/json.hpp>

#include "platform/web/FormSettings.h"
#include "platform/web/HtmlWriter.h"

namespace vs {

namespace {

// Every label starts with this one shared empty caption, so caption_ is never null and Caption()
// always has a string to return.
const std::shared_ptr<const std::string>& NoCaption()
{
    static const auto empty = std::make_shared<const std::string>();
    return empty;
}

}  // namespace

TIWLabel::TIWLabel(TIWAppForm* form, std::string name) : TIWControl(form, std::move(name)), caption_(NoCaption()) {}

void TIWLabel::SetCaption(std::string value)
{
    if (*caption_ == value) return;
    caption_ = std::make_shared<const std::string>(std::move(value));
    MarkChanged(rawText_ ? TControlProp::Html : TControlProp::Text);
}

void TIWLabel::SetRawText(bool value)
{
    if (rawText_ == value) return;
    rawText_ = value;
    // Switching modes marks the flag of the new mode; WriteProperty treats Text and Html alike, so
    // the caption is sent again under the key that matches the mode.
    MarkChanged(rawText_ ? TControlProp::Html : TControlProp::Text);
}

bool TIWLabel::LoadSetting(const std::string& key, const nlohmann::ordered_json& value)
{
    // Settings of the form text are read before the first draw, so they mark nothing changed.
    if (key == "Caption") caption_ = std::make_shared<const std::string>(settings::Text(value));
    else if (key == "RawText") rawText_ = settings::Bool(value);
    else return TIWControl::LoadSetting(key, value);
    return true;
}

void TIWLabel::Render(THtmlWriter& out) const
{
    out.Raw("<span");
    RenderCommonAttributes(out, false);
    out.Raw(">");
    if (rawText_) out.Raw(caption_);
    else out.Text(*caption_);
    out.Raw("</span>");
}

void TIWLabel::WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const
{
    if (prop == TControlProp::Text || prop == TControlProp::Html) {
        if (rawText_) update["html"] = *caption_;
        else update["text"] = *caption_;
    } else {
        TIWControl::WriteProperty(prop, update);
    }
}

}  // namespace vs
