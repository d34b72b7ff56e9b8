#pragma once

#include <optional>
#include <string>

namespace orv {

inline constexpr int MAX_UDP_PORT = 65535;

// Why `port` cannot be bound or sent to ("port 70000 is outside 0 to 65535"),
// or nothing when it is a UDP port number; 0 lets the system choose one.
inline std::optional<std::string> udp_port_range_error(int port)
{
    if (port < 0 || port > MAX_UDP_PORT) {
        return "port " + std::to_string(port) + " is outside 0 to " + std::to_string(MAX_UDP_PORT);
    }
    return std::nullopt;
}

}  // namespace orv
