#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

// The values of the Ethernet, IPv4 and UDP headers that the capture encoder
// writes and the decoder reads.
inline constexpr std::uint16_t ETHERTYPE_IPV4 = 0x0800;
inline constexpr std::uint8_t IP_PROTOCOL_UDP = 17;
inline constexpr std::size_t UDP_HEADER_SIZE = 8;

}  // namespace orv
