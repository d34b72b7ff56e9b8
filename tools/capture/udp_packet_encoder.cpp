#include "capture/udp_packet_encoder.h"

#include "capture/network_headers.h"

#include <array>

namespace orv {

namespace {

constexpr std::size_t IPV4_HEADER_SIZE = 20;
constexpr std::uint8_t DEFAULT_TTL = 64;
constexpr std::uint16_t DONT_FRAGMENT_FLAG = 0x4000;

void append_be16(QByteArray& bytes, std::uint16_t value)
{
    bytes.append(static_cast<char>(value >> 8));
    bytes.append(static_cast<char>(value & 0xFFU));
}

void append_be32(QByteArray& bytes, std::uint32_t value)
{
    append_be16(bytes, static_cast<std::uint16_t>(value >> 16));
    append_be16(bytes, static_cast<std::uint16_t>(value & 0xFFFFU));
}

// Overwrites two bytes that must already be in the array, unlike append_be16.
void put_be16(QByteArray& bytes, qsizetype offset, std::uint16_t value)
{
    bytes[offset] = static_cast<char>(value >> 8);
    bytes[offset + 1] = static_cast<char>(value & 0xFFU);
}

// Sum of big-endian 16-bit words, an odd last byte padded with zero, as the
// internet checksum (RFC 1071) wants before folding.
std::uint32_t add_words(std::uint32_t sum, QByteArrayView bytes)
{
    for (qsizetype index = 0; index < bytes.size(); index += 2) {
        const auto high = static_cast<std::uint8_t>(bytes[index]);
        const auto low = index + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[index + 1]) : std::uint8_t{0};
        // Even the 32768 words of a 65535-byte packet, each 0xFFFF, add up to less than 32 bits
        // can hold, so carries are kept for folding.
        sum += (static_cast<std::uint32_t>(high) << 8) | low;
    }
    return sum;
}

// Adds the carries back in until 16 bits remain, then inverts. One round may not do: 0x1FFFF
// becomes 0x10000, then 1, and the result is 0xFFFE.
std::uint16_t fold_checksum(std::uint32_t sum)
{
    while ((sum >> 16) != 0) {
        sum = (sum & 0xFFFFU) + (sum >> 16);
    }
    return static_cast<std::uint16_t>(~sum & 0xFFFFU);
}

QByteArray ipv4_header(const UdpAddressing& addressing, std::uint16_t identification, std::size_t total_length)
{
    QByteArray header;
    header.reserve(IPV4_HEADER_SIZE);
    header.append(static_cast<char>(0x45));  // version 4, five 32-bit words
    header.append('\0');                     // type of service
    append_be16(header, static_cast<std::uint16_t>(total_length));
    append_be16(header, identification);
    append_be16(header, DONT_FRAGMENT_FLAG);
    header.append(static_cast<char>(DEFAULT_TTL));
    header.append(static_cast<char>(IP_PROTOCOL_UDP));
    append_be16(header, 0);  // checksum, filled below
    append_be32(header, addressing.source_address);
    append_be32(header, addressing.destination_address);
    // The checksum field starts at byte 10 and must still be zero here, so that it adds nothing to
    // its own sum.
    put_be16(header, 10, fold_checksum(add_words(0, header)));
    return header;
}

// The UDP checksum covers a pseudo-header of addresses, protocol and length
// besides the datagram itself; a computed zero is sent as 0xFFFF because zero
// means "no checksum".
std::uint16_t udp_checksum(const UdpAddressing& addressing, QByteArrayView udp_datagram)
{
    QByteArray pseudo_header;
    append_be32(pseudo_header, addressing.source_address);
    append_be32(pseudo_header, addressing.destination_address);
    // Written as 16 bits, the protocol brings the zero byte that precedes it in the pseudo-header.
    // The 12 bytes in all are an even count, so the datagram's words can be added on without
    // padding in between.
    append_be16(pseudo_header, IP_PROTOCOL_UDP);
    append_be16(pseudo_header, static_cast<std::uint16_t>(udp_datagram.size()));
    const std::uint16_t checksum = fold_checksum(add_words(add_words(0, pseudo_header), udp_datagram));
    return checksum == 0 ? std::uint16_t{0xFFFF} : checksum;
}

QByteArray udp_datagram(const UdpAddressing& addressing, QByteArrayView payload)
{
    QByteArray datagram;
    datagram.reserve(static_cast<qsizetype>(UDP_HEADER_SIZE) + payload.size());
    append_be16(datagram, addressing.source_port);
    append_be16(datagram, addressing.destination_port);
    append_be16(datagram, static_cast<std::uint16_t>(UDP_HEADER_SIZE + static_cast<std::size_t>(payload.size())));
    append_be16(datagram, 0);  // checksum, filled below
    datagram.append(payload);
    put_be16(datagram, 6, udp_checksum(addressing, datagram));
    return datagram;
}

}  // namespace

// A 4-byte payload makes a 12-byte datagram and a 32-byte packet. At the limit, 65507 + 8 + 20 =
// 65535 just fits the 16-bit total length; one byte more would wrap it to 0.
QByteArray encode_ipv4_udp_packet(const UdpAddressing& addressing, std::uint16_t identification,
                                  QByteArrayView payload)
{
    const QByteArray datagram = udp_datagram(addressing, payload);
    QByteArray packet = ipv4_header(addressing, identification, IPV4_HEADER_SIZE + static_cast<std::size_t>(datagram.size()));
    packet.append(datagram);
    return packet;
}

// Adds 14 bytes: two addresses of 6 and the type. No padding or frame check sequence follows, so a
// 32-byte packet gives a 46-byte frame.
QByteArray encode_ethernet_frame(QByteArrayView ipv4_packet)
{
    static constexpr std::array<char, 6> destination_mac = {0x02, 0x00, 0x00, 0x00, 0x00, 0x02};
    static constexpr std::array<char, 6> source_mac = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
    QByteArray frame;
    frame.reserve(14 + ipv4_packet.size());
    frame.append(destination_mac.data(), destination_mac.size());
    frame.append(source_mac.data(), source_mac.size());
    append_be16(frame, ETHERTYPE_IPV4);
    frame.append(ipv4_packet);
    return frame;
}

}  // namespace orv
