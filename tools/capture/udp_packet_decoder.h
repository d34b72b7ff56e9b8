#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace orv {

enum class UdpDecodeOutcome {
    DATAGRAM,   // a whole UDP datagram over IPv4
    SKIPPED,    // IPv6, another protocol, an IPv4 fragment or an unknown frame: not ours to read
    CUT_SHORT,  // a UDP datagram of which the capture holds only the first bytes
    MALFORMED,  // an IPv4 UDP packet whose headers contradict each other or its size
};

struct DecodedUdpPacket {
    UdpDecodeOutcome outcome = UdpDecodeOutcome::SKIPPED;
    std::uint16_t source_port = 0;
    std::uint16_t destination_port = 0;
    std::span<const std::uint8_t> payload;  // views the captured bytes; set for DATAGRAM only
    std::string problem;                    // why a CUT_SHORT or MALFORMED packet cannot be read
};

// The link types (libpcap DLT_ values) whose frames we know how to unwrap:
// Ethernet, raw IP, BSD and OpenBSD loopback, Linux cooked v1 and v2.
bool is_supported_link_type(int link_type);

// Unwraps one captured frame down to its UDP payload. `captured` is what the
// capture holds, `original_length` the frame's length on the wire; every
// header is checked against the captured bytes before it is read.
DecodedUdpPacket decode_udp_packet(int link_type, std::span<const std::uint8_t> captured,
                                   std::size_t original_length);

}  // namespace orv
