#pragma once
// The SQL text of a query, kept as the list of lines it was set from (TZQuery::SetSQL).
// Text() joins the lines with line breaks. Every change bumps Version(), so the query
// knows when to look at the text again. Only the query changes it.

#include <cstdint>
#include <string>
#include <vector>

namespace vs {

class TSqlLines {
public:
    std::string Text() const;
    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    std::uint64_t Version() const { return version_; }

private:
    friend class TZQuery;
    void Assign(std::vector<std::string> lines);

    std::vector<std::string> lines_;
    std::uint64_t version_ = 0;
};

}  // namespace vs
