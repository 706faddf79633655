#pragma once
// Base of the controls that a form text declares (edits, buttons, labels, combo boxes,
// memos). A control belongs to one form; its HTML name and element id are its name in
// upper case, so page scripts reach it as a global (`BTNEXCLUIR.click()`).
//
// Every setter compares the old and the new value and, when they differ, marks that
// property changed. The reply of an asynchronous event carries exactly the changed
// properties of each control, in a fixed order, and clears the marks; a full draw of
// the page clears them too. A value the browser posts is ignored for a control whose
// value the server changed and has not yet sent.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/web/AsyncEvent.h"

namespace vs {

class TIWAppForm;
class THtmlWriter;

// Properties whose changes go out in an asynchronous reply, in this order.
enum class TControlProp : std::uint16_t {
    Items = 1 << 0,     // combo box option list
    Value = 1 << 1,     // edit/memo text, combo box selection
    Text = 1 << 2,      // plain label caption, input-button caption
    Html = 1 << 3,      // raw label caption, button-tag content
    Css = 1 << 4,
    Enabled = 1 << 5,
    ReadOnly = 1 << 6,
    Visible = 1 << 7,
    Hint = 1 << 8,
};

class TIWControl {
public:
    TIWControl(const TIWControl&) = delete;
    TIWControl& operator=(const TIWControl&) = delete;
    virtual ~TIWControl();

    const std::string& Name() const { return name_; }
    const std::string& HTMLName() const { return htmlName_; }
    TIWAppForm* Form() const { return form_; }

    const std::string& Css() const { return css_; }
    void SetCss(const std::string& value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value);

    // The browser gives this control the focus when the current reply or draw arrives.
    void SetFocus();

    // ---- used by the layer ------------------------------------------------------------
    virtual const char* TypeName() const = 0;
    // Reads one setting of the form text; false when the key is not a setting of this
    // control type. Throws std::invalid_argument for a value of the wrong shape.
    virtual bool LoadSetting(const std::string& key, const nlohmann::ordered_json& value);
    virtual void Render(THtmlWriter& out) const = 0;
    // Whether the control sends its value with every asynchronous event of its page.
    virtual bool SubmitsValue() const { return false; }
    // Empty when a value posted by the browser is acceptable for this control, else the
    // sentence that tells the user why not. Asked for every posted value before any is
    // applied, so a refused event changes nothing.
    virtual std::string PostedValueRefusal(const std::string&) const { return {}; }
    // Applies a value posted by the browser; false when the value is malformed.
    virtual bool ApplyPostedValue(const std::string& value);
    // Writes the changed properties ({"id":..., ...}) when there are any.
    void WriteChanges(nlohmann::ordered_json& updates) const;
    bool HasChanges() const { return changed_ != 0; }
    void ClearChanges() { changed_ = 0; }
    bool Changed(TControlProp prop) const { return (changed_ & static_cast<std::uint16_t>(prop)) != 0; }

    using THandler = std::function<void()>;
    const THandler* EventHandler(TAsyncEvent event) const;
    void BindEvent(TAsyncEvent event, THandler handler);
    bool HandlesEvent(TAsyncEvent event) const { return EventHandler(event) != nullptr; }
    // The events this control may bind, for the form-text reader.
    virtual std::vector<TAsyncEvent> SupportedEvents() const { return {}; }
    // The browser scripts of the form text, by DOM event name in lower case ("onclick").
    const std::vector<std::pair<std::string, std::string>>& ScriptEvents() const { return scriptEvents_; }

protected:
    TIWControl(TIWAppForm* form, std::string name);

    void MarkChanged(TControlProp prop) { changed_ |= static_cast<std::uint16_t>(prop); }
    template <class T>
    void Assign(T& field, const T& value, TControlProp prop)
    {
        if (field == value) return;
        field = value;
        MarkChanged(prop);
    }
    // The same, taking the value over instead of copying it (a large caption).
    template <class T>
        requires(!std::is_lvalue_reference_v<T>)
    void Assign(T& field, T&& value, TControlProp prop)
    {
        if (field == value) return;
        field = std::move(value);
        MarkChanged(prop);
    }
    // Writes the value of one changed property into `update`.
    virtual void WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const;
    // id, name, class, title, disabled, style, extra parameters and browser scripts.
    void RenderCommonAttributes(THtmlWriter& out, bool focusable) const;
    // Style of the control's own kind, merged with the style parameter of the form text.
    virtual std::string ExtraStyle() const { return {}; }

    std::vector<std::pair<std::string, std::string>> extraTagParams_;

private:
    TIWAppForm* form_;
    std::string name_;
    std::string htmlName_;
    std::string css_;
    std::string hint_;
    bool enabled_ = true;
    bool visible_ = true;
    bool tabStop_ = true;
    std::uint16_t changed_ = 0;
    std::vector<std::pair<std::string, std::string>> scriptEvents_;
    std::vector<std::pair<TAsyncEvent, THandler>> handlers_;
};

}  // namespace vs
