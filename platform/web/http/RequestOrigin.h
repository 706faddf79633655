#pragma once
// Whether a request was sent by a page of another origin. A browser names the origin of
// the page that sent a request in Origin (and, for most requests, the page itself in
// Referer); a page of another site, or of another port of the same host (which the
// browser counts as the same site, so a SameSite cookie goes with it), must not change
// anything here. The server's own origin is the scheme and host the client addressed
// (see ClientAddress.h: behind a trusted proxy, the forwarded ones).

#include <string>
#include <string_view>

#include "platform/web/http/HttpTypes.h"

namespace vs::http {

// "scheme://host[:port]" of a URL or origin, in lower case and without the scheme's
// default port; empty when `url` names none ("null", a relative address).
std::string OriginOf(std::string_view url);

// Whether the request's Origin, or without one its Referer, is present and is not the
// server's own origin.
bool FromAnotherOrigin(const Request& request);

}  // namespace vs::http
