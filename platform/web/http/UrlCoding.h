#pragma once
// Decoding of what a request target and a form-encoded body carry. Every routine
// refuses (std::nullopt) a malformed percent escape or a result that is not UTF-8.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vs::http {

bool IsValidUtf8(std::string_view text);

// "%41b+c" -> "Ab+c" (or "Ab c" when `plusIsSpace`).
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

// "a=1&b=&c" -> (a,1) (b,"") (c,""); empty pieces are skipped.
std::optional<std::vector<std::pair<std::string, std::string>>> ParseFormFields(std::string_view text);

struct Target {
    std::string_view path;   // still encoded, starts with "/"
    std::string_view query;  // without the "?"
};
Target SplitTarget(std::string_view target);

// The path's segments, each decoded; nullopt for a bad escape, non-UTF-8, a NUL or a
// backslash in a segment. Empty segments (from "//" or a final "/") are kept.
std::optional<std::vector<std::string>> DecodePathSegments(std::string_view path);

}  // namespace vs::http
