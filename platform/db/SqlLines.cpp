#include "platform/db/SqlLines.h"

namespace vs {

void TSqlLines::Clear() {
    lines_.clear();
    ++version_;
}

void TSqlLines::Add(std::string line) {
    lines_.push_back(std::move(line));
    ++version_;
}

void TSqlLines::SetText(std::string_view text) {
    lines_.clear();
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    ++version_;
}

std::string TSqlLines::Text() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines_[i];
    }
    return text;
}

}  // namespace vs
