#pragma once
// Browser session identifiers: 192 bits from the operating system's secure random
// source, written as 32 URL-safe base64 characters.

#include <string>
#include <string_view>

namespace vs {

std::string NewSessionId();
// Whether `text` has the shape of a session id (it may still name no session).
bool LooksLikeSessionId(std::string_view text);

}  // namespace vs
