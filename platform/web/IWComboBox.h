#pragma once
// A drop-down list (<select>). Items are texts; with ItemsHaveValues each item is
// "shown text=value" and the value part is what the page stores. ItemIndex -1 means no
// selection: the list then shows NoSelectionText. Without RequireSelection the
// no-selection entry is always offered first.
//
// The browser posts the selected item's index (-1 for none), never its text, so equal
// texts or values cannot be confused.

#include "platform/web/IWControl.h"

namespace vs {

class TIWComboBox : public TIWControl {
public:
    TIWComboBox(TIWAppForm* form, std::string name);

    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(const std::vector<std::string>& items);  // keeps ItemIndex when still valid, else -1
    void AddItem(const std::string& item);
    void ClearItems();
    int ItemCount() const { return static_cast<int>(items_.size()); }
    // The shown text and the value of item `index` (without ItemsHaveValues both are the
    // whole item). Empty for an index out of range.
    std::string ItemText(int index) const;
    std::string ItemValue(int index) const;

    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);  // out of range: -1
    std::string SelectedText() const { return ItemText(itemIndex_); }
    std::string SelectedValue() const { return ItemValue(itemIndex_); }

    bool ItemsHaveValues() const { return itemsHaveValues_; }
    const std::string& NoSelectionText() const { return noSelectionText_; }
    bool RequireSelection() const { return requireSelection_; }
    bool SubmitOnAsyncEvent() const { return submitOnAsyncEvent_; }

    // ---- used by the layer ------------------------------------------------------------
    const char* TypeName() const override { return "TIWComboBox"; }
    bool LoadSetting(const std::string& key, const nlohmann::ordered_json& value) override;
    void Render(THtmlWriter& out) const override;
    bool SubmitsValue() const override { return submitOnAsyncEvent_; }
    std::string PostedValueRefusal(const std::string& value) const override;
    bool ApplyPostedValue(const std::string& value) override;
    std::vector<TAsyncEvent> SupportedEvents() const override { return {TAsyncEvent::Change}; }

protected:
    void WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const override;

private:
    std::string OptionsHtml() const;

    std::vector<std::string> items_;
    int itemIndex_ = -1;
    bool itemsHaveValues_ = false;
    std::string noSelectionText_;
    bool requireSelection_ = true;
    bool submitOnAsyncEvent_ = true;
};

}  // namespace vs
