#pragma once

#include <QHostAddress>

#include <optional>
#include <string>

namespace orv {

// An IPv4 address for a host text, or the reason there is none.
struct Ipv4HostResolution {
    std::optional<QHostAddress> address;
    std::string error;   // the system's description when `address` is absent
};

// Accepts dotted IPv4 text at once, and "localhost" (or a name under
// ".localhost", in any letter case) as 127.0.0.1 without asking the system, as
// RFC 6761 wants: a minimal system or container without /etc/hosts cannot look
// it up. Any other text is looked up as a host name (blocking, so call it only
// where a short wait is acceptable) and its first IPv4 address is taken. Never
// throws.
// Threading: a free function without shared state; safe on any thread.
Ipv4HostResolution resolve_ipv4_host(const std::string& host);

}  // namespace orv
