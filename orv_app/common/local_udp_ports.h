#pragma once

#include <cstdint>
#include <optional>

namespace orv {

// Whether some socket of this machine is bound to UDP `port` (any local
// address). Nothing when the platform gives no cheap way to ask; on Linux
// the kernel's socket tables in /proc answer it without touching the port,
// so asking can never take it from the program about to bind it.
std::optional<bool> local_udp_port_in_use(std::uint16_t port);

}  // namespace orv
