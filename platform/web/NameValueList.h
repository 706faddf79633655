#pragma once
// The fields of a request as an ordered list of name=value pairs (query string first,
// then a form-encoded body). A name that is not in the list reads as the empty text.

#include <string>
#include <utility>
#include <vector>

namespace vs {

class TNameValueList {
public:
    TNameValueList() = default;
    explicit TNameValueList(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

    // The value of the first field named `name`; empty when there is none.
    std::string Values(const std::string& name) const;
    bool Contains(const std::string& name) const;
    int Count() const { return static_cast<int>(pairs_.size()); }
    const std::string& Names(int index) const { return pairs_.at(static_cast<size_t>(index)).first; }
    const std::string& ValueFromIndex(int index) const { return pairs_.at(static_cast<size_t>(index)).second; }
    void Add(std::string name, std::string value) { pairs_.emplace_back(std::move(name), std::move(value)); }
    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace vs
