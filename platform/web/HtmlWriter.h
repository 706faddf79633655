#pragma once
// Builds HTML text: raw pieces, escaped element text, and attributes whose values are
// escaped. Controls draw themselves through it. A writer either keeps its own text or
// appends to a text it is given, or to a page being drawn (so that a control's HTML is
// written once, where it lands, and a large text it holds is not copied at all).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vs {

class TDrawnPage;

class THtmlWriter {
public:
    THtmlWriter() = default;
    explicit THtmlWriter(std::string& target) : out_(&target) {}
    explicit THtmlWriter(TDrawnPage& page);
    THtmlWriter(const THtmlWriter&) = delete;
    THtmlWriter& operator=(const THtmlWriter&) = delete;

    void Raw(std::string_view html) { out_->append(html); }
    // Raw HTML that the caller holds and never edits in place: a large one goes into a
    // drawn page as it stands, shared instead of copied.
    void Raw(const std::shared_ptr<const std::string>& html);
    void Text(std::string_view text);
    // ` name="value"` with the value escaped.
    void Attr(std::string_view name, std::string_view value);
    // ` name` (a boolean attribute) when `on`.
    void Flag(std::string_view name, bool on);
    const std::string& Str() const { return *out_; }
    std::string Take() { return std::move(*out_); }

    // Below this length a shared text is copied: its bytes cost less than a piece of its own.
    static constexpr std::size_t kShareFrom = 4096;

private:
    std::string own_;
    std::string* out_ = &own_;
    TDrawnPage* page_ = nullptr;
};

}  // namespace vs
