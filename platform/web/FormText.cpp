/*
 * Parses form texts (JSON objects) into TFormText and caches them by form name. A text naming a
 * base through "inherits" starts as a copy of the base's merged text; its own top-level settings
 * replace the base's, and its components are merged into the base's by name. TFormTextCache::Load
 * reads <folder>/<name>.json and parses it with a callback that loads the base through Load again,
 * carrying a chain of the names being loaded to catch cycles.
 */
#include "platform/web/FormText.h"

#include <fstream>
#include <sstream>

#include "platform/rtl/Text.h"
#include "platform/web/IWAppForm.h"

namespace vs {

namespace {

using json = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& formName, const std::string& message)
{
    // Every message carries the form name, as in "form text Main: a component has no name".
    throw EFormBindError("form text " + formName + ": " + message);
}

TComponentText ParseComponent(const json& item, const std::string& formName)
{
    if (!item.is_object()) Fail(formName, "every component must be an object");
    TComponentText component;
    for (const auto& [key, value] : item.items()) {
        if (key == "name" || key == "type") {
            if (!value.is_string()) Fail(formName, "component " + key + " must be a text");
            (key == "name" ? component.name : component.type) = value.get<std::string>();
        } else {
            // Every key other than name and type is kept as given, for the control to read later.
            component.settings[key] = value;
        }
    }
    if (component.name.empty()) Fail(formName, "a component has no name");
    return component;
}

void MergeComponent(TFormText& text, TComponentText component, const std::string& formName)
{
    const std::string upper = UpperCase(component.name);
    for (auto& existing : text.components) {
        // Names match regardless of case, but a match must have the exact case and, when given,
        // the same type; an overriding component may leave its type out.
        if (UpperCase(existing.name) != upper) continue;
        if (existing.name != component.name || (!component.type.empty() && component.type != existing.type))
            Fail(formName, "component " + component.name + " clashes with " + existing.name + " (" + existing.type + ")");
        // Settings merge key by key, so keys the derived text leaves out keep the base's values,
        // and the component keeps its place in base order.
        for (const auto& [key, value] : component.settings.items()) existing.settings[key] = value;
        return;
    }
    if (component.type.empty()) Fail(formName, "component " + component.name + " has no type");
    text.components.push_back(std::move(component));
}

}  // namespace

std::string ReadTextFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are, with no line-ending translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

TFormText TFormText::Parse(const std::string& text, const std::string& formName,
                           const std::function<std::shared_ptr<const TFormText>(const std::string&)>& loadBase)
{
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        Fail(formName, std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) Fail(formName, "the text must be a JSON object");

    TFormText form;
    if (root.contains("inherits")) {
        if (!root["inherits"].is_string()) Fail(formName, "\"inherits\" must be a text");
        try {
            // A copy of the cached base, so changing form leaves the shared base untouched; bind
            // errors of the base come back prefixed with "inherits:".
            form = *loadBase(root["inherits"].get<std::string>());
        } catch (const EFormBindError& e) {
            Fail(formName, std::string("inherits: ") + e.what());
        }
    }
    form.formName = formName;
    // Every text must name its class, even one that inherits, and the derived class name replaces
    // the base's.
    if (!root.contains("class") || !root["class"].is_string()) Fail(formName, "\"class\" (the class name) is missing");
    form.className = root["class"].get<std::string>();
    for (const auto& [key, value] : root.items()) {
        if (key == "class" || key == "inherits") continue;
        if (key == "components") {
            if (!value.is_array()) Fail(formName, "\"components\" must be a list");
            for (const auto& item : value) MergeComponent(form, ParseComponent(item, formName), formName);
        } else {
            // A top-level setting replaces the base's value whole rather than merging into it.
            form.settings[key] = value;
        }
    }
    return form;
}

std::shared_ptr<const TFormText> TFormTextCache::Get(const std::string& formName) const
{
    std::vector<std::string> chain;
    return Load(formName, chain);
}

std::shared_ptr<const TFormText> TFormTextCache::Load(const std::string& formName, std::vector<std::string>& chain) const
{
    {
        std::lock_guard lock(mutex_);
        // The lock is released before reading and parsing, because parsing a base calls Load
        // again, which locks the same mutex.
        if (auto it = texts_.find(formName); it != texts_.end()) return it->second;
    }
    // The chain holds the names being loaded in this Get; meeting one again means a cycle such as
    // A inherits B inherits A.
    for (const auto& name : chain)
        if (name == formName) Fail(formName, "inherits from itself");
    if (formName.empty() || formName.find_first_of("/\\") != std::string::npos || formName.find("..") != std::string::npos)
        Fail(formName, "not a form name");
    chain.push_back(formName);
    std::string content;
    try {
        content = ReadTextFile(folder_ + "/" + formName + ".json");
    } catch (const std::exception&) {
        // A failed read leaves nothing cached, so a later Get tries the file again.
        Fail(formName, "file " + folder_ + "/" + formName + ".json not found");
    }
    auto text = std::make_shared<const TFormText>(
        TFormText::Parse(content, formName, [&](const std::string& base) { return Load(base, chain); }));
    std::lock_guard lock(mutex_);
    // If another thread stored the same name meanwhile, emplace keeps that text and returns it, so
    // all callers share one.
    return texts_.emplace(formName, std::move(text)).first->second;
}

}  // namespace vs
