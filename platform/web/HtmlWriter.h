#pragma once
// Builds HTML text: raw pieces, escaped element text, and attributes whose values are
// escaped. Controls draw themselves through it. A writer either keeps its own text or
// appends to a text it is given (the page being drawn, so that a control's HTML is
// written once, where it lands).

#include <string>
#include <string_view>

namespace vs {

class THtmlWriter {
public:
    THtmlWriter() = default;
    explicit THtmlWriter(std::string& target) : out_(&target) {}
    THtmlWriter(const THtmlWriter&) = delete;
    THtmlWriter& operator=(const THtmlWriter&) = delete;

    void Raw(std::string_view html) { out_->append(html); }
    void Text(std::string_view text);
    // ` name="value"` with the value escaped.
    void Attr(std::string_view name, std::string_view value);
    // ` name` (a boolean attribute) when `on`.
    void Flag(std::string_view name, bool on);
    const std::string& Str() const { return *out_; }
    std::string Take() { return std::move(*out_); }

private:
    std::string own_;
    std::string* out_ = &own_;
};

}  // namespace vs
