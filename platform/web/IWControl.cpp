/*
 * Holds the properties every control shares, loads them from form-text settings, and turns
 * recorded property changes into update objects. Derived controls extend LoadSetting and
 * WriteProperty and fall back to these methods. They call RenderCommonAttributes inside their own
 * Render. The upper-cased name is the element's id and name, and the focus target.
 */
#include "platform/web/IWControl.h"

#include <nlohmann/json.hpp>

#include "platform/rtl/Text.h"
#include "platform/web/FormSettings.h"
#include "platform/web/HtmlWriter.h"
#include "platform/web/IWAppForm.h"
#include "platform/web/IWApplication.h"

namespace vs {

TIWControl::TIWControl(TIWAppForm* form, std::string name)
    : form_(form), name_(std::move(name)), htmlName_(UpperCase(name_))
{
}

TIWControl::~TIWControl() = default;

void TIWControl::SetCss(const std::string& value) { Assign(css_, value, TControlProp::Css); }
void TIWControl::SetEnabled(bool value) { Assign(enabled_, value, TControlProp::Enabled); }
void TIWControl::SetVisible(bool value) { Assign(visible_, value, TControlProp::Visible); }
void TIWControl::SetHint(const std::string& value) { Assign(hint_, value, TControlProp::Hint); }

void TIWControl::SetFocus()
{
    // Does nothing for a control with no form, or whose form is not yet attached to an
    // application.
    if (form_ != nullptr && form_->WebApplication() != nullptr) form_->WebApplication()->SetFocusControl(htmlName_);
}

bool TIWControl::LoadSetting(const std::string& key, const nlohmann::ordered_json& value)
{
    // Returns false for a key that none of these match; this ends the chain that derived
    // LoadSetting overrides fall back to.
    if (key == "Css") css_ = settings::Text(value);
    else if (key == "Enabled") enabled_ = settings::Bool(value);
    else if (key == "Visible") visible_ = settings::Bool(value);
    else if (key == "Hint") hint_ = settings::Text(value);
    else if (key == "TabStop") tabStop_ = settings::Bool(value);
    else if (key == "ExtraTagParams") extraTagParams_ = settings::TagParams(value);
    else if (key == "ScriptEvents") scriptEvents_ = settings::ScriptEvents(value);
    else return false;
    return true;
}

// By default every posted value is accepted and nothing is stored.
bool TIWControl::ApplyPostedValue(const std::string&) { return true; }

const TIWControl::THandler* TIWControl::EventHandler(TAsyncEvent event) const
{
    for (const auto& [e, handler] : handlers_)
        if (e == event) return &handler;
    return nullptr;
}

void TIWControl::BindEvent(TAsyncEvent event, THandler handler)
{
    // Replaces a handler already bound for the same event, so each event has at most one handler.
    for (auto& [e, h] : handlers_) {
        if (e == event) {
            h = std::move(handler);
            return;
        }
    }
    handlers_.emplace_back(event, std::move(handler));
}

void TIWControl::WriteChanges(nlohmann::ordered_json& updates) const
{
    if (changed_ == 0) return;
    nlohmann::ordered_json update;
    update["id"] = htmlName_;
    // Walks single-bit flags from 1 up to Hint's bit, so only flags no higher than Hint are
    // written. Each changed control yields one object with its id plus one key per changed
    // property.
    for (std::uint16_t bit = 1; bit <= static_cast<std::uint16_t>(TControlProp::Hint); bit = static_cast<std::uint16_t>(bit << 1)) {
        if ((changed_ & bit) != 0) WriteProperty(static_cast<TControlProp>(bit), update);
    }
    updates.push_back(std::move(update));
}

void TIWControl::WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const
{
    switch (prop) {
    case TControlProp::Css: update["class"] = css_; break;
    case TControlProp::Enabled: update["enabled"] = enabled_; break;
    case TControlProp::Visible: update["visible"] = visible_; break;
    case TControlProp::Hint: update["title"] = hint_; break;
    default: break;
    }
}

void TIWControl::RenderCommonAttributes(THtmlWriter& out, bool focusable) const
{
    out.Attr("id", htmlName_);
    out.Attr("name", htmlName_);
    if (!css_.empty()) out.Attr("class", css_);
    if (!hint_.empty()) out.Attr("title", hint_);
    // Only focusable elements get the disabled and tabindex attributes.
    if (focusable) {
        out.Flag("disabled", !enabled_);
        if (!tabStop_) out.Attr("tabindex", "-1");
    }
    std::string style = visible_ ? "" : "display:none;";
    style += ExtraStyle();
    for (const auto& [name, value] : extraTagParams_) {
        // A style given in ExtraTagParams is appended to the built style rather than written as a
        // second attribute. For example, a hidden control with "color:red" gives
        // style="display:none;color:red" when ExtraStyle is empty.
        if (name == "style") style += value;
        else out.Attr(name, value);
    }
    if (!style.empty()) out.Attr("style", style);
    // Each script event becomes an attribute named after its event, such as onClick.
    for (const auto& [event, script] : scriptEvents_) out.Attr(event, script);
}

}  // namespace vs
