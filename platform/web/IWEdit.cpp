#include "platform/web/IWEdit.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/rtl/Numbers.h"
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

void TIWEdit::SetText(const std::string& value) { Assign(text_, Cased(value), TControlProp::Value); }

double TIWEdit::AsNumber() const
{
    double value = 0;
    if (!TryStrToFloat(text_, value) || !std::isfinite(value)) return 0;
    return value;
}

void TIWEdit::SetNumber(double value) { SetText(FloatToStr(value, '.')); }

void TIWEdit::SetReadOnly(bool value) { Assign(readOnly_, value, TControlProp::ReadOnly); }

bool TIWEdit::LoadSetting(const std::string& key, const nlohmann::ordered_json& value)
{
    if (key == "Text") text_ = settings::Text(value);
    else if (key == "MaxLength") maxLength_ = settings::Int(value);
    else if (key == "ReadOnly") readOnly_ = settings::Bool(value);
    else if (key == "PasswordPrompt") passwordPrompt_ = settings::Bool(value);
    else if (key == "SubmitOnAsyncEvent") submitOnAsyncEvent_ = settings::Bool(value);
    else if (key == "DataType")
        dataType_ = static_cast<TIWEditDataType>(settings::Choice(value, {"stText", "stEmail", "stPassword", "stNumber"}));
    else if (key == "DataTypeOptions") {
        if (!value.is_object()) throw std::invalid_argument("expected an object");
        for (const auto& [option, v] : value.items()) {
            if (option == "StringCase")
                options_.StringCase = static_cast<TIWStringCase>(settings::Choice(v, {"scNormal", "scUppercase", "scLowercase"}));
            else if (option == "NumberType")
                options_.NumberType = static_cast<TIWNumberType>(settings::Choice(v, {"ntText", "ntInteger", "ntFloat"}));
            else if (option == "NumberValidation")
                options_.NumberValidation = settings::Choice(v, {"nvNone", "nvIntraWeb"}) == 1;
            else if (option == "Min") options_.Min = settings::NumberText(v);
            else if (option == "Max") options_.Max = settings::NumberText(v);
            else if (option == "Step") options_.Step = settings::NumberText(v);
            else if (option == "Decimals") options_.Decimals = settings::Int(v);
            else throw std::invalid_argument("unknown data type option \"" + option + "\"");
        }
    } else return TIWControl::LoadSetting(key, value);
    if (key == "Text") text_ = Cased(text_);
    return true;
}

const char* TIWEdit::InputType() const
{
    if (passwordPrompt_ || dataType_ == TIWEditDataType::stPassword) return "password";
    if (dataType_ == TIWEditDataType::stNumber) return "number";
    return "text";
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
    if (dataType_ == TIWEditDataType::stNumber) {
        if (!options_.Min.empty()) out.Attr("min", options_.Min);
        if (!options_.Max.empty()) out.Attr("max", options_.Max);
        std::string step = options_.Step;
        if (step.empty() && options_.NumberType == TIWNumberType::ntInteger) step = "1";
        if (step.empty() && options_.Decimals >= 0) step = FloatToStr(std::pow(10.0, -options_.Decimals), '.');
        if (step.empty()) step = "any";
        out.Attr("step", step);
    }
    if (options_.StringCase == TIWStringCase::scUppercase) out.Attr("data-vs-case", "upper");
    if (options_.StringCase == TIWStringCase::scLowercase) out.Attr("data-vs-case", "lower");
    if (dataType_ == TIWEditDataType::stNumber && options_.NumberValidation)
        out.Attr("data-vs-number", options_.NumberType == TIWNumberType::ntInteger ? "integer" : "float");
    out.Raw(">");
}

bool TIWEdit::ApplyPostedValue(const std::string& value)
{
    if (readOnly_) return true;
    const std::string cased = Cased(value);
    text_ = value;
    if (cased != value) SetText(cased);  // the browser still shows the other case
    return true;
}

void TIWEdit::WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const
{
    if (prop == TControlProp::Value) update["value"] = text_;
    else if (prop == TControlProp::ReadOnly) update["readOnly"] = readOnly_;
    else TIWControl::WriteProperty(prop, update);
}

}  // namespace vs
