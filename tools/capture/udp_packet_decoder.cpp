/*
 * Finds the UDP payload inside one captured frame. The link type decides where the IPv4 packet
 * starts, then the IPv4 and UDP headers are checked in turn, each step handing a narrower view of
 * the same bytes to the next. Frames without an unfragmented IPv4 packet carrying UDP are skipped;
 * a UDP packet with missing bytes or contradictory lengths is reported as cut short or malformed,
 * with a text naming the problem. The payload is not copied: it points into the caller's bytes and
 * is valid as long as they are.
 */
#include "capture/udp_packet_decoder.h"

#include "capture/network_headers.h"

#include <pcap/dlt.h>

#include <optional>

namespace orv {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint16_t ETHERTYPE_VLAN = 0x8100;
constexpr std::uint16_t ETHERTYPE_QINQ = 0x88A8;
constexpr std::uint32_t LOOPBACK_FAMILY_INET = 2;  // AF_INET on every system that writes these captures
constexpr std::size_t ETHERNET_TYPE_OFFSET = 12;
constexpr std::size_t VLAN_TAG_SIZE = 4;
constexpr std::size_t LOOPBACK_HEADER_SIZE = 4;
constexpr std::size_t SLL_HEADER_SIZE = 16;
constexpr std::size_t SLL_PROTOCOL_OFFSET = 14;
constexpr std::size_t SLL2_HEADER_SIZE = 20;
constexpr std::size_t IPV4_MIN_HEADER_SIZE = 20;
constexpr std::size_t IPV4_PROTOCOL_OFFSET = 9;
constexpr std::uint16_t MORE_FRAGMENTS_FLAG = 0x2000;
constexpr std::uint16_t FRAGMENT_OFFSET_MASK = 0x1FFF;

// Callers check that the bytes exist before reading them.
std::uint16_t read_be16(Bytes bytes, std::size_t offset)
{
    // The first byte is the high one: 0x08 0x00 gives 0x0800.
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

std::uint32_t read_be32(Bytes bytes, std::size_t offset)
{
    return (static_cast<std::uint32_t>(read_be16(bytes, offset)) << 16) | read_be16(bytes, offset + 2);
}

std::optional<std::size_t> ethernet_ipv4_offset(Bytes frame)
{
    std::size_t type_offset = ETHERNET_TYPE_OFFSET;
    // Each VLAN tag moves the type field 4 bytes on: the packet starts at 14 without a tag, at 18
    // with one and at 22 with two. A frame that ends inside its tags carries no packet.
    while (type_offset + 2 <= frame.size()) {
        const std::uint16_t ethertype = read_be16(frame, type_offset);
        if (ethertype != ETHERTYPE_VLAN && ethertype != ETHERTYPE_QINQ) {
            return ethertype == ETHERTYPE_IPV4 ? std::optional(type_offset + 2) : std::nullopt;
        }
        type_offset += VLAN_TAG_SIZE;
    }
    return std::nullopt;
}

// DLT_NULL stores the address family in the byte order of the machine that
// captured, DLT_LOOP in network order: accept AF_INET either way.
std::optional<std::size_t> loopback_ipv4_offset(Bytes frame)
{
    if (frame.size() < LOOPBACK_HEADER_SIZE) {
        return std::nullopt;
    }
    const std::uint32_t big_endian = read_be32(frame, 0);
    // A little-endian machine stores 2 as 02 00 00 00, which reads as 0x02000000; swapping the
    // bytes brings back 2.
    const std::uint32_t little_endian = ((big_endian & 0xFFU) << 24) | ((big_endian & 0xFF00U) << 8)
                                        | ((big_endian >> 8) & 0xFF00U) | (big_endian >> 24);
    if (big_endian != LOOPBACK_FAMILY_INET && little_endian != LOOPBACK_FAMILY_INET) {
        return std::nullopt;
    }
    return LOOPBACK_HEADER_SIZE;
}

std::optional<std::size_t> cooked_ipv4_offset(Bytes frame, std::size_t header_size, std::size_t protocol_offset)
{
    // The size is tested first, and the protocol field lies inside the header, so the read stays
    // within the frame.
    if (frame.size() < header_size || read_be16(frame, protocol_offset) != ETHERTYPE_IPV4) {
        return std::nullopt;
    }
    return header_size;
}

// Where the IPv4 packet starts inside a frame, or nothing when the frame does
// not carry one. Compared with `if`s, not a switch: DLT_RAW and DLT_LOOP share
// a value on OpenBSD.
std::optional<std::size_t> ipv4_offset(int link_type, Bytes frame)
{
    if (link_type == DLT_EN10MB) {
        return ethernet_ipv4_offset(frame);
    }
    if (link_type == DLT_RAW || link_type == DLT_IPV4) {
        return std::size_t{0};  // the IP version is checked with the header
    }
    if (link_type == DLT_NULL || link_type == DLT_LOOP) {
        return loopback_ipv4_offset(frame);
    }
    if (link_type == DLT_LINUX_SLL) {
        return cooked_ipv4_offset(frame, SLL_HEADER_SIZE, SLL_PROTOCOL_OFFSET);
    }
    if (link_type == DLT_LINUX_SLL2) {
        return cooked_ipv4_offset(frame, SLL2_HEADER_SIZE, 0);
    }
    return std::nullopt;
}

DecodedUdpPacket skipped()
{
    // Relies on the default member values of DecodedUdpPacket; no outcome is set here.
    return {};
}

DecodedUdpPacket malformed(std::string problem)
{
    DecodedUdpPacket packet;
    packet.outcome = UdpDecodeOutcome::MALFORMED;
    packet.problem = std::move(problem);
    return packet;
}

// Bytes missing from a UDP packet are the capture's doing when the capture
// kept fewer bytes than the wire carried, and the packet's own fault otherwise.
DecodedUdpPacket incomplete(std::string problem, bool capture_cut_frame)
{
    if (!capture_cut_frame) {
        return malformed(std::move(problem));
    }
    DecodedUdpPacket packet;
    packet.outcome = UdpDecodeOutcome::CUT_SHORT;
    packet.problem = std::move(problem);
    return packet;
}

// Called with the complete IPv4 payload, so a length that does not fit is the packet's own fault
// and not the capture's.
DecodedUdpPacket decode_udp_datagram(Bytes udp_bytes)
{
    if (udp_bytes.size() < UDP_HEADER_SIZE) {
        return malformed("UDP header needs 8 bytes, the IPv4 packet leaves " + std::to_string(udp_bytes.size()));
    }
    const std::uint16_t udp_length = read_be16(udp_bytes, 4);
    if (udp_length < UDP_HEADER_SIZE || udp_length > udp_bytes.size()) {
        return malformed("UDP length " + std::to_string(udp_length) + " does not fit the "
                         + std::to_string(udp_bytes.size()) + " bytes the IPv4 packet carries");
    }
    DecodedUdpPacket packet;
    packet.outcome = UdpDecodeOutcome::DATAGRAM;
    packet.source_port = read_be16(udp_bytes, 0);
    packet.destination_port = read_be16(udp_bytes, 2);
    // The UDP length counts its own header: 8 means an empty payload, which is accepted, and bytes
    // after that length are left out.
    packet.payload = udp_bytes.subspan(UDP_HEADER_SIZE, udp_length - UDP_HEADER_SIZE);
    return packet;
}

DecodedUdpPacket decode_ipv4_packet(Bytes ip, bool capture_cut_frame)
{
    if (ip.empty() || (ip[0] >> 4) != 4) {
        return skipped();
    }
    // The protocol is read before the full header is required, so a short TCP packet is skipped
    // while a short UDP one is reported.
    if (ip.size() <= IPV4_PROTOCOL_OFFSET || ip[IPV4_PROTOCOL_OFFSET] != IP_PROTOCOL_UDP) {
        return skipped();
    }
    if (ip.size() < IPV4_MIN_HEADER_SIZE) {
        return incomplete("IPv4 header cut at " + std::to_string(ip.size()) + " bytes", capture_cut_frame);
    }
    // The low four bits count 4-byte words: 0x45 gives 5, a header of 20 bytes.
    const std::size_t header_length = static_cast<std::size_t>(ip[0] & 0x0FU) * 4;
    const std::uint16_t total_length = read_be16(ip, 2);
    // Past this check, total_length - header_length cannot wrap below zero.
    if (header_length < IPV4_MIN_HEADER_SIZE || total_length < header_length) {
        return malformed("IPv4 header length " + std::to_string(header_length) + " with total length "
                         + std::to_string(total_length));
    }
    // The don't-fragment bit, 0x4000, lies outside both masks, so packets that carry it are
    // decoded. Fragments are dropped before the size check, so one cut short raises no error.
    const std::uint16_t fragment_field = read_be16(ip, 6);
    if ((fragment_field & MORE_FRAGMENTS_FLAG) != 0 || (fragment_field & FRAGMENT_OFFSET_MASK) != 0) {
        return skipped();
    }
    if (ip.size() < total_length) {
        return incomplete("UDP datagram in an IPv4 packet of " + std::to_string(total_length) + " bytes has only "
                              + std::to_string(ip.size()) + " bytes captured",
                          capture_cut_frame);
    }
    // Ethernet pads short frames: the IPv4 total length, not the frame, ends the packet.
    return decode_udp_datagram(ip.subspan(header_length, total_length - header_length));
}

}  // namespace

// Has to list the same types as ipv4_offset(): one accepted here alone would have its frames
// skipped in silence.
bool is_supported_link_type(int link_type)
{
    return link_type == DLT_EN10MB || link_type == DLT_RAW || link_type == DLT_IPV4 || link_type == DLT_NULL
           || link_type == DLT_LOOP || link_type == DLT_LINUX_SLL || link_type == DLT_LINUX_SLL2;
}

DecodedUdpPacket decode_udp_packet(int link_type, std::span<const std::uint8_t> captured, std::size_t original_length)
{
    const std::optional<std::size_t> offset = ipv4_offset(link_type, captured);
    if (!offset) {
        return skipped();
    }
    // Whole-frame lengths are compared, before the link header is removed, because original_length
    // counts that header too.
    return decode_ipv4_packet(captured.subspan(*offset), captured.size() < original_length);
}

}  // namespace orv
