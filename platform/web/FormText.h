#pragma once
// A form text: the declarative description of one form (forms/<FormName>.json) with
// its form settings and its components in declaration order, after its base text
// ("inherits") has been merged in. Texts are read once and shared by every form built
// from them.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace vs {

struct TComponentText {
    std::string name;
    std::string type;
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();  // without name and type
};

class TFormText {
public:
    std::string className;
    std::string formName;
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();  // form settings and events
    std::vector<TComponentText> components;

    // Parses one text; `base` is the merged text it inherits from, when it names one.
    // Throws EFormBindError with `formName` in the message.
    static TFormText Parse(const std::string& json, const std::string& formName,
                           const std::function<std::shared_ptr<const TFormText>(const std::string&)>& loadBase);
};

class TFormTextCache {
public:
    explicit TFormTextCache(std::string formsFolder) : folder_(std::move(formsFolder)) {}
    // The merged text of `formName`; throws EFormBindError when it is missing or invalid.
    std::shared_ptr<const TFormText> Get(const std::string& formName) const;
    const std::string& Folder() const { return folder_; }

private:
    std::shared_ptr<const TFormText> Load(const std::string& formName, std::vector<std::string>& chain) const;

    std::string folder_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::string, std::shared_ptr<const TFormText>> texts_;
};

// Reads a whole file; throws std::runtime_error when it cannot.
std::string ReadTextFile(const std::string& path);

}  // namespace vs
