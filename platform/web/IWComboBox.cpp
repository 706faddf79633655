/*
 * Keeps the list's items and selected index and draws them as a <select> whose option values are
 * item indices. It also checks and applies the index that the browser posts. Every path that sets
 * the index keeps it within -1 to ItemCount()-1. Changes mark Items or Value, so WriteProperty
 * later sends rebuilt options or the new index.
 */
#include "platform/web/IWComboBox.h"

#include <nlohmann/json.hpp>

#include "platform/rtl/Escape.h"
#include "platform/rtl/Numbers.h"
#include "platform/web/FormSettings.h"
#include "platform/web/HtmlWriter.h"

namespace vs {

TIWComboBox::TIWComboBox(TIWAppForm* form, std::string name) : TIWControl(form, std::move(name)) {}

void TIWComboBox::SetItems(const std::vector<std::string>& items)
{
    if (items == items_) return;
    items_ = items;
    MarkChanged(TControlProp::Items);
    // A shorter list can strand the index: index 3 with two new items becomes -1.
    if (itemIndex_ >= ItemCount()) SetItemIndex(-1);
}

void TIWComboBox::AddItem(const std::string& item)
{
    // Appending cannot put the index out of range, so it is not checked.
    items_.push_back(item);
    MarkChanged(TControlProp::Items);
}

void TIWComboBox::ClearItems() { SetItems({}); }

std::string TIWComboBox::ItemText(int index) const
{
    if (index < 0 || index >= ItemCount()) return {};
    const std::string& item = items_[static_cast<size_t>(index)];
    if (!itemsHaveValues_) return item;
    // Without ItemsHaveValues the whole item is the text. With it, "Red=1" gives "Red", and an
    // item without '=' gives the whole item.
    return item.substr(0, item.find('='));
}

std::string TIWComboBox::ItemValue(int index) const
{
    if (index < 0 || index >= ItemCount()) return {};
    const std::string& item = items_[static_cast<size_t>(index)];
    if (!itemsHaveValues_) return item;
    const size_t eq = item.find('=');
    // "Red=1" gives "1"; an item without '=' has an empty value.
    return eq == std::string::npos ? std::string{} : item.substr(eq + 1);
}

void TIWComboBox::SetItemIndex(int value)
{
    if (value < -1 || value >= ItemCount()) value = -1;
    // With RequireSelection the no-selection entry is offered only while nothing is selected.
    if (requireSelection_ && value != itemIndex_ && (value == -1 || itemIndex_ == -1)) MarkChanged(TControlProp::Items);
    Assign(itemIndex_, value, TControlProp::Value);
}

bool TIWComboBox::LoadSetting(const std::string& key, const nlohmann::ordered_json& value)
{
    if (key == "Items") items_ = settings::Lines(value);
    else if (key == "ItemsHaveValues") itemsHaveValues_ = settings::Bool(value);
    else if (key == "ItemIndex") itemIndex_ = settings::Int(value);
    else if (key == "NoSelectionText") noSelectionText_ = settings::Text(value);
    else if (key == "RequireSelection") requireSelection_ = settings::Bool(value);
    else if (key == "SubmitOnAsyncEvent") submitOnAsyncEvent_ = settings::Bool(value);
    else return TIWControl::LoadSetting(key, value);
    // Runs after each setting it recognises, holding ItemIndex within -1 to ItemCount()-1 for the
    // items loaded so far.
    if (itemIndex_ < -1 || itemIndex_ >= ItemCount()) itemIndex_ = -1;
    return true;
}

std::string TIWComboBox::OptionsHtml() const
{
    THtmlWriter out;
    if (!requireSelection_ || itemIndex_ == -1) {
        // The no-selection entry posts -1, which PostedValueRefusal accepts.
        out.Raw("<option value=\"-1\"");
        out.Flag("selected", itemIndex_ == -1);
        out.Raw(">");
        out.Text(noSelectionText_);
        out.Raw("</option>");
    }
    for (int i = 0; i < ItemCount(); ++i) {
        out.Raw("<option");
        // Values are indices, not texts: items {"A","B"} with index 1 give options 0 and 1, with 1
        // selected.
        out.Attr("value", std::to_string(i));
        out.Flag("selected", i == itemIndex_);
        out.Raw(">");
        out.Text(ItemText(i));
        out.Raw("</option>");
    }
    return out.Take();
}

void TIWComboBox::Render(THtmlWriter& out) const
{
    out.Raw("<select");
    RenderCommonAttributes(out, true);
    out.Raw(">");
    out.Raw(OptionsHtml());
    out.Raw("</select>");
}

std::string TIWComboBox::PostedValueRefusal(const std::string& value) const
{
    std::int32_t index = 0;
    // Only -1 through ItemCount()-1 pass; an empty reply means the value is accepted.
    if (TryStrToInt(value, index) && index >= -1 && index < ItemCount()) return {};
    return "A opção escolhida não está na lista.";
}

bool TIWComboBox::ApplyPostedValue(const std::string& value)
{
    if (!PostedValueRefusal(value).empty()) return false;
    // Writes the field directly rather than through SetItemIndex, so no change is marked for a
    // value that came from the browser.
    TryStrToInt(value, itemIndex_);
    return true;
}

void TIWComboBox::WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const
{
    if (prop == TControlProp::Items) update["options"] = OptionsHtml();
    else if (prop == TControlProp::Value) update["value"] = std::to_string(itemIndex_);
    else TIWControl::WriteProperty(prop, update);
}

}  // namespace vs
