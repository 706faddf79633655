/*
 * Reads single form-text settings from JSON values into C++ types, each reader throwing
 * std::invalid_argument that names the shape it wanted; TIWAppForm catches that and adds where the
 * setting stands. TagParams and ScriptEvents build on Lines, check their names with
 * IsAttributeName and lower-case them.
 */
#include "platform/web/FormSettings.h"

#include <stdexcept>

#include "platform/rtl/Text.h"

namespace vs::settings {

namespace {

bool IsAttributeName(const std::string& name)
{
    // A name starts with a letter or '_', then has only letters, digits, '-', '_', ':' or '.'; the
    // casts keep negative chars out of the ctype functions.
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.'))
            return false;
    return true;
}

std::string Unquoted(std::string value)
{
    // Strips one pair of matching quotes only: `"a"` gives a, while `"a'` stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::string Text(const nlohmann::ordered_json& value)
{
    if (!value.is_string()) throw std::invalid_argument("expected a text");
    return value.get<std::string>();
}

bool Bool(const nlohmann::ordered_json& value)
{
    if (!value.is_boolean()) throw std::invalid_argument("expected true or false");
    return value.get<bool>();
}

int Int(const nlohmann::ordered_json& value)
{
    if (!value.is_number_integer()) throw std::invalid_argument("expected a whole number");
    return value.get<int>();
}

std::vector<std::string> Lines(const nlohmann::ordered_json& value)
{
    // A single text becomes a list of one, so a one-line script need not be written as an array.
    if (value.is_string()) return {value.get<std::string>()};
    if (!value.is_array()) throw std::invalid_argument("expected a list of texts");
    std::vector<std::string> lines;
    for (const auto& line : value) lines.push_back(Text(line));
    return lines;
}

std::string NumberText(const nlohmann::ordered_json& value)
{
    if (value.is_null()) return {};
    // A JSON number is written back with dump(), so 0.5 gives "0.5"; a text is kept without
    // checking that it holds a number.
    if (value.is_number()) return value.dump();
    if (value.is_string()) return value.get<std::string>();
    throw std::invalid_argument("expected a number");
}

int Choice(const nlohmann::ordered_json& value, const std::vector<std::string>& names)
{
    const std::string text = Text(value);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return static_cast<int>(i);
    throw std::invalid_argument("expected one of " + JoinStrings(names, ", "));
}

std::vector<std::pair<std::string, std::string>> TagParams(const nlohmann::ordered_json& value)
{
    std::vector<std::pair<std::string, std::string>> params;
    for (const auto& line : Lines(value)) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;
        // Without '=' the whole line is the name and the value is empty; `Width = "100"` gives
        // ("width", "100").
        const size_t eq = trimmed.find('=');
        std::string name = Trim(trimmed.substr(0, eq));
        if (!IsAttributeName(name)) throw std::invalid_argument("\"" + name + "\" is not an attribute name");
        params.emplace_back(LowerCase(name), eq == std::string::npos ? std::string{} : Unquoted(Trim(trimmed.substr(eq + 1))));
    }
    return params;
}

std::vector<std::pair<std::string, std::string>> ScriptEvents(const nlohmann::ordered_json& value)
{
    if (!value.is_object()) throw std::invalid_argument("expected an object of event names and scripts");
    std::vector<std::pair<std::string, std::string>> events;
    for (const auto& [event, script] : value.items()) {
        const std::string name = LowerCase(event);
        // Needs "on" plus at least one more character: "onclick" passes, "on" and "click" are
        // refused.
        if (name.size() < 3 || name.compare(0, 2, "on") != 0 || !IsAttributeName(name))
            throw std::invalid_argument("\"" + event + "\" is not a browser event name");
        // Script lines are joined with newlines; ordered_json keeps the events in the order they
        // were written.
        events.emplace_back(name, JoinStrings(Lines(script), "\n"));
    }
    return events;
}

}  // namespace vs::settings
