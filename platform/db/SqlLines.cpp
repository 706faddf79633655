/*
 * Assigning lines bumps the version; Text() puts one line break between lines and none at the end,
 * so a single line comes back unchanged.
 */
#include "platform/db/SqlLines.h"

namespace vs {

void TSqlLines::Assign(std::vector<std::string> lines) {
    lines_ = std::move(lines);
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
