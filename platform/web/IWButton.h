#pragma once
// A push button. With RenderButtonTag (or a web-font icon) it is drawn as a <button>
// element holding the icon and the caption, otherwise as <input type="button">. A
// browser script on "onClick" runs before the asynchronous click leaves.

#include "platform/web/IWControl.h"

namespace vs {

class TIWButton : public TIWControl {
public:
    TIWButton(TIWAppForm* form, std::string name);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    bool RenderButtonTag() const { return renderButtonTag_; }
    // Classes of the web-font icon drawn before the caption ("fa fa-search"); empty: none.
    const std::string& WebFontClass() const { return webFontClass_; }

    // ---- used by the layer ------------------------------------------------------------
    const char* TypeName() const override { return "TIWButton"; }
    bool LoadSetting(const std::string& key, const nlohmann::ordered_json& value) override;
    void Render(THtmlWriter& out) const override;
    std::vector<TAsyncEvent> SupportedEvents() const override { return {TAsyncEvent::Click}; }

protected:
    void WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const override;

private:
    bool UsesButtonTag() const { return renderButtonTag_ || !webFontClass_.empty(); }
    std::string InnerHtml() const;

    std::string caption_;
    bool renderButtonTag_ = false;
    std::string webFontClass_;
};

}  // namespace vs
