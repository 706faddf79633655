#pragma once
// The Content-Type of a static file by its extension (case-insensitive).

#include <string>
#include <string_view>

namespace vs::http {

std::string ContentTypeFor(std::string_view fileName);

}  // namespace vs::http
