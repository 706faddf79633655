#pragma once
// The SQL text of a query, kept as a list of lines the way the pages build it:
// Clear(), then one Add() per line. Text() joins the lines with line breaks.
// Every change bumps Version(), so the query knows when to look at the text again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vs {

class TSqlLines {
public:
    void Clear();
    void Add(std::string line);
    void SetText(std::string_view text);  // replaces the lines by those of `text`

    std::string Text() const;
    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    std::uint64_t Version() const { return version_; }

private:
    std::vector<std::string> lines_;
    std::uint64_t version_ = 0;
};

}  // namespace vs
