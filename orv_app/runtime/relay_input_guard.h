#pragma once

#include <cstdint>
#include <string_view>

namespace orv {

// Whether relaying to `host`:`port` would send the game's datagrams back into
// this application's own input port `udp_port`, looping them for ever.
bool relay_target_matches_input(std::string_view host, std::int64_t port, std::int64_t udp_port);

}  // namespace orv
