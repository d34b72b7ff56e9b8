#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

namespace orv {

// The largest UDP payload an IPv4 packet can carry: 65535 minus the IPv4 and
// UDP headers.
inline constexpr std::size_t MAX_UDP_PAYLOAD_SIZE = 65507;

// Addresses in host byte order; 0x7F000001 is 127.0.0.1.
struct UdpAddressing {
    std::uint32_t source_address = 0x7F000001;
    std::uint32_t destination_address = 0x7F000001;
    std::uint16_t source_port = 0;
    std::uint16_t destination_port = 0;
};

// An IPv4 packet (20-byte header, don't-fragment set, both checksums filled)
// carrying one UDP datagram. The payload must not exceed MAX_UDP_PAYLOAD_SIZE.
QByteArray encode_ipv4_udp_packet(const UdpAddressing& addressing, std::uint16_t identification,
                                  QByteArrayView payload);

// An Ethernet II frame around an IPv4 packet, between two fixed locally
// administered MAC addresses.
QByteArray encode_ethernet_frame(QByteArrayView ipv4_packet);

}  // namespace orv
