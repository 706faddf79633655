#pragma once
// Who sent a request. The peer of the connection is the client, unless it is one of the
// trusted reverse proxies: then the client is the right-most address of
// X-Forwarded-For that is not itself a trusted proxy (a hop is read as the address it
// names, with a port, in brackets or quotes, or IPv4 written as IPv6; a hop that names no
// address leaves the last trusted one, the proxy itself, as the client), the request came over TLS
// when the proxy's X-Forwarded-Proto says "https", and the host the client addressed is
// the proxy's X-Forwarded-Host (when it sends one). Headers from any other peer are
// ignored, so a client cannot pass for another address.

#include <string>
#include <vector>

#include "platform/web/http/HttpTypes.h"

namespace vs::http {

// An IP address in its canonical text ("::ffff:10.0.0.1" gives "10.0.0.1"); empty when
// `text` is not an address.
std::string CanonicalAddress(const std::string& text);

// The key a client address is counted under by the limits per client: the address
// itself, an IPv6 client's /64 network (which one machine usually owns whole), an
// IPv4-mapped address as the IPv4 one.
std::string ClientKey(const std::string& address);

// Sets request.clientAddress, request.secure and request.host from the peer's address and, when the
// peer is a trusted proxy (canonical addresses), from its forwarding headers.
// `alwaysSecure`: the deployment is reached over TLS whatever the headers say.
void IdentifyClient(Request& request, const std::string& peerAddress, const std::vector<std::string>& trustedProxies,
                    bool alwaysSecure);

}  // namespace vs::http
