#pragma once
// A one-line text input. Its text is what the browser shows and posts; the settings of
// its form text choose the input type (text, e-mail, password, number), the length
// limit, the case the text is kept in, and the number checks. A number edit's value
// reads as a number (a text that is not a number reads 0) and a number is written into
// it as its text (EditNumber.h says how).
//
// An edit checks numbers when its DataType is stNumber or its NumberType is ntInteger or
// ntFloat: it takes only a number text within its rules (whole numbers for ntInteger;
// Min, Max, Decimals). Only stNumber edits are quantities whose value the arrow keys
// step; a text edit with a NumberType (a CPF, a code) only has its characters checked.
//
// The browser posts whatever the edit shows, so that one edit holding a text its rules
// refuse does not hold up the events that never read it. Reading such an edit (Text,
// AsNumber) throws ERefusedEditValue, which fails the event with the edit's message and
// the focus on it: read the edits an event needs before any write, and outside a try
// that turns every std::exception into a message of its own.

#include <optional>
#include <stdexcept>

#include "platform/web/EditNumber.h"
#include "platform/web/IWControl.h"

namespace vs {

// The event read an edit whose text its rules refuse; what() is the sentence for the user.
class ERefusedEditValue : public std::runtime_error {
public:
    ERefusedEditValue(const std::string& message, std::string control)
        : std::runtime_error(message), control_(std::move(control))
    {
    }
    const std::string& Control() const { return control_; }  // the edit's HTML name

private:
    std::string control_;
};

enum class TIWEditDataType { stText, stEmail, stPassword, stNumber };
enum class TIWStringCase { scNormal, scUppercase, scLowercase };
enum class TIWNumberType { ntText, ntInteger, ntFloat };

struct TIWEditDataTypeOptions {
    TIWStringCase StringCase = TIWStringCase::scNormal;
    TIWNumberType NumberType = TIWNumberType::ntText;
    bool NumberValidation = false;  // "nvIntraWeb"; the checks apply either way
    std::optional<double> Min;      // inclusive limits; written "0,5" or 0.5 in a form text
    std::optional<double> Max;
    std::optional<double> Step;     // what an arrow key adds; unset: 1 for whole numbers, 10^-Decimals otherwise
    int Decimals = -1;              // most decimal places; -1: no limit
};

class TIWEdit : public TIWControl {
public:
    TIWEdit(TIWAppForm* form, std::string name);

    // The text; throws ERefusedEditValue while the edit holds a text its rules refuse.
    const std::string& Text() const;
    // Sets the text, changed to the edit's StringCase; the edit's own text from then on.
    void SetText(const std::string& value);

    // The text as a number: 0 when it is empty or not a number text ("1,5" and "1.5" read
    // 1.5; "1.234,56" and "1e3" are not number texts). Throws as Text does.
    double AsNumber() const;
    // Writes the number as its shortest text with a comma ("18,5"), rounded to Decimals.
    void SetNumber(double value);
    // Whether the edit checks numbers, and its rules.
    bool ChecksNumbers() const;
    TEditNumberRules NumberRules() const;
    // Empty when the edit takes its text, else the sentence that tells the user what to
    // type. The edit's own text (what the server last wrote or took) always passes, so a
    // stored value outside the limits does not lock the page.
    std::string Refusal() const;

    int MaxLength() const { return maxLength_; }  // 0: no limit
    void SetMaxLength(int value) { maxLength_ = value; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool PasswordPrompt() const { return passwordPrompt_; }
    TIWEditDataType DataType() const { return dataType_; }
    const TIWEditDataTypeOptions& DataTypeOptions() const { return options_; }
    bool SubmitOnAsyncEvent() const { return submitOnAsyncEvent_; }

    // ---- used by the layer ------------------------------------------------------------
    const char* TypeName() const override { return "TIWEdit"; }
    bool LoadSetting(const std::string& key, const nlohmann::ordered_json& value) override;
    void Render(THtmlWriter& out) const override;
    bool SubmitsValue() const override { return submitOnAsyncEvent_; }
    bool ApplyPostedValue(const std::string& value) override;
    std::vector<TAsyncEvent> SupportedEvents() const override { return {TAsyncEvent::Change, TAsyncEvent::Exit}; }

protected:
    void WriteProperty(TControlProp prop, nlohmann::ordered_json& update) const override;

private:
    std::string Cased(const std::string& value) const;
    const char* InputType() const;
    void LoadDataTypeOptions(const nlohmann::ordered_json& value);
    void RenderNumberAttributes(THtmlWriter& out) const;

    std::string text_;
    std::string ownText_;  // the text the server last wrote, or last took from the browser
    int maxLength_ = 0;
    bool readOnly_ = false;
    bool passwordPrompt_ = false;
    bool submitOnAsyncEvent_ = true;
    TIWEditDataType dataType_ = TIWEditDataType::stText;
    TIWEditDataTypeOptions options_;
};

}  // namespace vs
