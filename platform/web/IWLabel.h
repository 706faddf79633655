#pragma once
// A text in the page (a <span>). Its caption is escaped, unless RawText is set: then
// the caption is written into the page as HTML, as it stands.

#include <memory>

#include "platform/web/IWControl.h"

namespace vs {

class TIWLabel : public TIWControl {
public:
    TIWLabel(TIWAppForm* form, std::string name);

    const std::string& Caption() const { return *caption_; }
    void SetCaption(std::string value);
    bool RawText() const { return rawText_; }
    void SetRawText(bool value);

    // ---- used by the layer ------------------------------------------------------------
    const char* TypeName() const override { return "TIWLabel"; }
    bool LoadSetting(const std::string& key, const nlohmann::ordered_json& value) override;
    void Render(THtmlWriter& out) const override;

protected:
    void WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const override;

private:
    // Never edited in place, only replaced: a drawn page shares a large raw caption (a
    // listing) with the label until the page has gone out, instead of copying it.
    std::shared_ptr<const std::string> caption_;
    bool rawText_ = false;
};

}  // namespace vs
