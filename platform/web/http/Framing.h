#pragma once
// Whether a request's body can be told from what follows it without doubt. Only a single,
// final `chunked` transfer coding, or a Content-Length, delimits it; a request with any other
// Transfer-Encoding (`identity`, `gzip`, `chunked, identity`…), with a Transfer-Encoding beside a
// Content-Length, or with a Transfer-Encoding in HTTP/1.0 is refused, and its connection
// closes: a proxy in front of the server may read its length otherwise, and take what the
// server would read as a next request for part of this one (request smuggling).

#include <optional>
#include <string_view>
#include <vector>

namespace vs::http {

struct FramingFault {
    unsigned status;  // 400: the length is in doubt; 501: a coding the server does not decode
    std::string_view text;
};

// `codings`: the values of the request's Transfer-Encoding fields, in order (none: it has none).
std::optional<FramingFault> CheckFraming(const std::vector<std::string_view>& codings, bool hasContentLength,
                                         unsigned version);

}  // namespace vs::http
