#include "platform/web/IWEdit.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/rtl/Text.h"
#include "platform/web/FormSettings.h"
#include "platform/web/HtmlWriter.h"

namespace vs {

TIWEdit::TIWEdit(TIWAppForm* form, std::string name) : TIWControl(form, std::move(name)) {}

std::string TIWEdit::Cased(const std::string& value) const
{
    switch (options_.StringCase) {
    case TIWStringCase::scUppercase: return UpperCase(value);
    case TIWStringCase::scLowercase: return LowerCase(value);
    default: return value;
    }
}

const std::string& TIWEdit::Text() const
{
    if (const std::string refusal = Refusal(); !refusal.empty()) throw ERefusedEditValue(refusal, HTMLName());
    return text_;
}

void TIWEdit::SetText(const std::string& value)
{
    Assign(text_, Cased(value), TControlProp::Value);
    ownText_ = text_;
}

double TIWEdit::AsNumber() const { return ReadEditNumber(Text()).value_or(0.0); }

void TIWEdit::SetNumber(double value) { SetText(EditNumberText(value, NumberRules().Decimals)); }

bool TIWEdit::ChecksNumbers() const
{
    return dataType_ == TIWEditDataType::stNumber || options_.NumberType != TIWNumberType::ntText;
}

TEditNumberRules TIWEdit::NumberRules() const
{
    const bool whole = options_.NumberType == TIWNumberType::ntInteger;
    return TEditNumberRules{whole, options_.Min, options_.Max, whole ? 0 : options_.Decimals};
}

// A read-only edit cannot be mended in the browser: a refused text it holds gives way to
// its own text.
void TIWEdit::SetReadOnly(bool value)
{
    Assign(readOnly_, value, TControlProp::ReadOnly);
    if (readOnly_ && !Refusal().empty()) Assign(text_, ownText_, TControlProp::Value);
}

bool TIWEdit::LoadSetting(const std::string& key, const nlohmann::ordered_json& value)
{
    if (key == "Text") text_ = settings::Text(value);
    else if (key == "MaxLength") maxLength_ = settings::Int(value);
    else if (key == "ReadOnly") readOnly_ = settings::Bool(value);
    else if (key == "PasswordPrompt") passwordPrompt_ = settings::Bool(value);
    else if (key == "SubmitOnAsyncEvent") submitOnAsyncEvent_ = settings::Bool(value);
    else if (key == "DataType")
        dataType_ = static_cast<TIWEditDataType>(settings::Choice(value, {"stText", "stEmail", "stPassword", "stNumber"}));
    else if (key == "DataTypeOptions") LoadDataTypeOptions(value);
    else return TIWControl::LoadSetting(key, value);
    if (key == "Text") ownText_ = text_ = Cased(text_);
    return true;
}

namespace {

// A number of the form text: a JSON number or a number text ("0,5").
double NumberSetting(const nlohmann::ordered_json& value)
{
    const auto number = ReadEditNumber(settings::NumberText(value));
    if (!number) throw std::invalid_argument("expected a number");
    return *number;
}

}  // namespace

void TIWEdit::LoadDataTypeOptions(const nlohmann::ordered_json& value)
{
    if (!value.is_object()) throw std::invalid_argument("expected an object");
    for (const auto& [option, v] : value.items()) {
        if (option == "StringCase")
            options_.StringCase = static_cast<TIWStringCase>(settings::Choice(v, {"scNormal", "scUppercase", "scLowercase"}));
        else if (option == "NumberType")
            options_.NumberType = static_cast<TIWNumberType>(settings::Choice(v, {"ntText", "ntInteger", "ntFloat"}));
        else if (option == "NumberValidation")
            options_.NumberValidation = settings::Choice(v, {"nvNone", "nvIntraWeb"}) == 1;
        else if (option == "Min") options_.Min = NumberSetting(v);
        else if (option == "Max") options_.Max = NumberSetting(v);
        else if (option == "Step") {
            options_.Step = NumberSetting(v);
            if (*options_.Step <= 0) throw std::invalid_argument("the step must be above 0");
        } else if (option == "Decimals") {
            options_.Decimals = settings::Int(v);
            if (options_.Decimals < 0) throw std::invalid_argument("the decimals cannot be below 0");
        } else throw std::invalid_argument("unknown data type option \"" + option + "\"");
    }
}

const char* TIWEdit::InputType() const
{
    if (passwordPrompt_ || dataType_ == TIWEditDataType::stPassword) return "password";
    return "text";
}

// A number edit is a text input: a number input drops a typed comma ("18,5" becomes
// 185) and posts nothing for a text it cannot read, so the browser could neither take
// the Brazilian decimal comma nor say what is wrong. The client runtime checks the rules
// written here, with the server's messages.
void TIWEdit::RenderNumberAttributes(THtmlWriter& out) const
{
    const TEditNumberRules rules = NumberRules();
    out.Attr("inputmode", rules.Whole ? "numeric" : "decimal");
    out.Attr("data-vs-number", rules.Whole ? "whole" : "decimal");
    if (rules.Min) out.Attr("data-vs-min", EditNumberAttribute(*rules.Min));
    if (rules.Max) out.Attr("data-vs-max", EditNumberAttribute(*rules.Max));
    if (!rules.Whole && rules.Decimals >= 0) out.Attr("data-vs-decimals", std::to_string(rules.Decimals));
    // Drawn again while holding a text it refuses: the browser learns its own text.
    if (text_ != ownText_) out.Attr("data-vs-own", ownText_);
    if (dataType_ != TIWEditDataType::stNumber) return;
    std::optional<double> step = options_.Step;
    if (!step && rules.Whole) step = 1;
    if (!step && rules.Decimals >= 0) step = std::pow(10.0, -rules.Decimals);
    if (step) out.Attr("data-vs-step", EditNumberAttribute(*step));
}

void TIWEdit::Render(THtmlWriter& out) const
{
    out.Raw("<input");
    out.Attr("type", InputType());
    // An e-mail edit is a text input: an e-mail input would drop the blanks around what
    // the user typed and rewrite the domain, so the server would not see the text as typed.
    if (dataType_ == TIWEditDataType::stEmail) out.Attr("inputmode", "email");
    RenderCommonAttributes(out, true);
    out.Attr("value", text_);
    if (maxLength_ > 0) out.Attr("maxlength", std::to_string(maxLength_));
    out.Flag("readonly", readOnly_);
    if (ChecksNumbers()) RenderNumberAttributes(out);
    if (options_.StringCase == TIWStringCase::scUppercase) out.Attr("data-vs-case", "upper");
    if (options_.StringCase == TIWStringCase::scLowercase) out.Attr("data-vs-case", "lower");
    out.Raw(">");
}

std::string TIWEdit::Refusal() const
{
    // The edit's own text passes: what the server wrote is not the user's mistake.
    if (text_ == ownText_ || !ChecksNumbers()) return {};
    return EditNumberRefusal(text_, NumberRules());
}

// Any text is taken; one the rules refuse stays the browser's until it is mended, and
// reading it fails the event that reads it.
bool TIWEdit::ApplyPostedValue(const std::string& value)
{
    if (readOnly_) return true;
    const std::string cased = Cased(value);
    text_ = value;
    if (cased != value) Assign(text_, cased, TControlProp::Value);  // the browser still shows the other case
    if (Refusal().empty()) ownText_ = text_;
    return true;
}

void TIWEdit::WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const
{
    if (prop == TControlProp::Value) update["value"] = text_;
    else if (prop == TControlProp::ReadOnly) update["readOnly"] = readOnly_;
    else TIWControl::WriteProperty(prop, update);
}

}  // namespace vs
