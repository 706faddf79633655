#pragma once
// A one-line text input. Its text is what the browser shows and posts; the settings of
// its form text choose the input type (text, e-mail, password, number), the length
// limit, the case the text is kept in, and the number range. A number edit's value
// reads as a number (a text that is not a number reads 0) and a number is written into
// it as its text.

#include "platform/web/IWControl.h"

namespace vs {

enum class TIWEditDataType { stText, stEmail, stPassword, stNumber };
enum class TIWStringCase { scNormal, scUppercase, scLowercase };
enum class TIWNumberType { ntText, ntInteger, ntFloat };

struct TIWEditDataTypeOptions {
    TIWStringCase StringCase = TIWStringCase::scNormal;
    TIWNumberType NumberType = TIWNumberType::ntText;
    bool NumberValidation = false;  // "nvIntraWeb": the browser accepts the number type only
    std::string Min;                // empty: no limit
    std::string Max;
    std::string Step;               // empty: 1 for whole numbers, 10^-Decimals otherwise
    int Decimals = -1;              // -1: not set
};

class TIWEdit : public TIWControl {
public:
    TIWEdit(TIWAppForm* form, std::string name);

    const std::string& Text() const { return text_; }
    // Sets the text, changed to the edit's StringCase.
    void SetText(const std::string& value);

    // The text as a number: 0 when it is empty or not a number ("1,5" and "1.5" read 1.5).
    double AsNumber() const;
    // Writes the number as its shortest text, with a point as the decimal separator
    // (the form in which browsers show and post number inputs).
    void SetNumber(double value);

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

    std::string text_;
    int maxLength_ = 0;
    bool readOnly_ = false;
    bool passwordPrompt_ = false;
    bool submitOnAsyncEvent_ = true;
    TIWEditDataType dataType_ = TIWEditDataType::stText;
    TIWEditDataTypeOptions options_;
};

}  // namespace vs
