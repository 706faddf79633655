#pragma once
// Typed reading of one setting of a form text. Each reader throws
// std::invalid_argument naming the expected shape when the value has another.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vs::settings {

std::string Text(const nlohmann::ordered_json& value);
bool Bool(const nlohmann::ordered_json& value);
int Int(const nlohmann::ordered_json& value);
// A list of texts (or one text, taken as a list of one).
std::vector<std::string> Lines(const nlohmann::ordered_json& value);
// A number or a text holding one, kept as its text ("0.5"); empty when null.
std::string NumberText(const nlohmann::ordered_json& value);
// One of `names`; its position.
int Choice(const nlohmann::ordered_json& value, const std::vector<std::string>& names);

// Extra tag parameters: lines `name="value"` (or `name=value`, or a bare name).
std::vector<std::pair<std::string, std::string>> TagParams(const nlohmann::ordered_json& value);
// Browser scripts: { "onClick": ["line", ...] } -> ("onclick", "line\nline").
std::vector<std::pair<std::string, std::string>> ScriptEvents(const nlohmann::ordered_json& value);

}  // namespace vs::settings
