#pragma once
// A multi-line text input (textarea). Its text holds its lines joined by line feeds.

#include "platform/web/IWControl.h"

namespace vs {

enum class TIWScrollBars { ssNone, ssVertical, ssHorizontal, ssBoth };

class TIWMemo : public TIWControl {
public:
    TIWMemo(TIWAppForm* form, std::string name);

    const std::string& Text() const { return text_; }
    void SetText(const std::string& value);
    // The text split at line ends ("\r\n" or "\n"); an empty text has no lines.
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);

    bool Editable() const { return editable_; }
    void SetEditable(bool value);
    bool Required() const { return required_; }
    TIWScrollBars ScrollBars() const { return scrollBars_; }
    bool SubmitOnAsyncEvent() const { return submitOnAsyncEvent_; }

    // ---- used by the layer ------------------------------------------------------------
    const char* TypeName() const override { return "TIWMemo"; }
    bool LoadSetting(const std::string& key, const nlohmann::ordered_json& value) override;
    void Render(THtmlWriter& out) const override;
    bool SubmitsValue() const override { return submitOnAsyncEvent_; }
    bool ApplyPostedValue(const std::string& value) override;
    std::vector<TAsyncEvent> SupportedEvents() const override { return {TAsyncEvent::Change, TAsyncEvent::Exit}; }

protected:
    std::string ExtraStyle() const override;
    void WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const override;

private:
    std::string text_;
    bool editable_ = true;
    bool required_ = false;
    bool submitOnAsyncEvent_ = true;
    TIWScrollBars scrollBars_ = TIWScrollBars::ssNone;
};

}  // namespace vs
