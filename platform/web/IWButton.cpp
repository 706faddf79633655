/*
 * Draws the button as HTML and reports caption changes. UsesButtonTag chooses between a <button>
 * holding InnerHtml and an <input> whose value is the caption. The same choice decides which
 * property a caption change marks, so the later update writes the matching key.
 */
#include "platform/web/IWButton.h"

#include <nlohmann/json.hpp>

#include "platform/rtl/Escape.h"
#include "platform/web/FormSettings.h"
#include "platform/web/HtmlWriter.h"

namespace vs {

TIWButton::TIWButton(TIWAppForm* form, std::string name) : TIWControl(form, std::move(name)) {}

void TIWButton::SetCaption(const std::string& value)
{
    // Marks Html when the caption lives inside the element, and Text when it is the input's value
    // attribute.
    Assign(caption_, value, UsesButtonTag() ? TControlProp::Html : TControlProp::Text);
}

bool TIWButton::LoadSetting(const std::string& key, const nlohmann::ordered_json& value)
{
    if (key == "Caption") caption_ = settings::Text(value);
    else if (key == "RenderButtonTag") renderButtonTag_ = settings::Bool(value);
    else if (key == "Image") {
        // Image accepts only an object whose keys are all WebFontClass; anything else throws
        // invalid_argument, naming the option where there is one.
        if (!value.is_object()) throw std::invalid_argument("expected an object");
        for (const auto& [option, v] : value.items()) {
            if (option != "WebFontClass") throw std::invalid_argument("unknown image option \"" + option + "\"");
            webFontClass_ = settings::Text(v);
        }
    } else return TIWControl::LoadSetting(key, value);
    return true;
}

std::string TIWButton::InnerHtml() const
{
    std::string html;
    if (!webFontClass_.empty()) html += "<i class=\"" + HtmlEscape(webFontClass_) + "\"></i>";
    // The space appears only when both parts exist: "fa fa-search" with "Buscar" gives <i
    // class="fa fa-search"></i> Buscar.
    if (!webFontClass_.empty() && !caption_.empty()) html += " ";
    html += HtmlEscape(caption_);
    return html;
}

void TIWButton::Render(THtmlWriter& out) const
{
    if (UsesButtonTag()) {
        out.Raw("<button");
        // type="button" stops the browser from treating the click as a form submit, which is the
        // default for <button>.
        out.Attr("type", "button");
        RenderCommonAttributes(out, true);
        out.Raw(">");
        out.Raw(InnerHtml());
        out.Raw("</button>");
        return;
    }
    out.Raw("<input");
    out.Attr("type", "button");
    RenderCommonAttributes(out, true);
    out.Attr("value", caption_);
    out.Raw(">");
}

void TIWButton::WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const
{
    if (prop == TControlProp::Html) update["html"] = InnerHtml();
    else if (prop == TControlProp::Text) update["value"] = caption_;
    else TIWControl::WriteProperty(prop, update);
}

}  // namespace vs
