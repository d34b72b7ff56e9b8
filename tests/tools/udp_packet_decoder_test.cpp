/*
 * Checks the UDP decoder against packets built by the project's own encoder, then bent byte by
 * byte into the cases a capture can hold. Small helpers patch fields, prepend link headers and
 * hand the result to decode, which also states how long the packet was on the wire. The encoder's
 * checksums are verified separately with an independent sum, so the two sides are not only
 * compared with each other.
 */
#include "capture/udp_packet_decoder.h"
#include "capture/udp_packet_encoder.h"

#include <gtest/gtest.h>

#include <pcap/dlt.h>

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace orv {
namespace {

const QByteArray PAYLOAD("telemetry datagram");
constexpr UdpAddressing ADDRESSING{0xC0A80114, 0xC0A8010A, 50123, 8800};  // 192.168.1.20 -> .10

// Takes ints so that values above 127, such as 0x88, can be written without a cast at every use;
// each is narrowed to one byte.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values) {
        result.append(static_cast<char>(value));
    }
    return result;
}

QByteArray udp_packet(const QByteArray& payload = PAYLOAD)
{
    return encode_ipv4_udp_packet(ADDRESSING, 7, payload);
}

// Takes the array by value, so the caller's packet stays unchanged and many cases can start from
// the same one. The offset must lie inside the data.
QByteArray with_byte(QByteArray data, qsizetype offset, int value)
{
    data[offset] = static_cast<char>(value);
    return data;
}

QByteArray with_be16(QByteArray data, qsizetype offset, int value)
{
    // High byte first, as network fields are stored: 2000 is 0x07D0 and becomes 0x07, 0xD0.
    return with_byte(with_byte(std::move(data), offset, value >> 8), offset + 1, value & 0xFF);
}

QByteArray ethernet_header(int ethertype)
{
    // Twelve filler bytes stand for the two six-byte addresses; the type follows high byte first,
    // so 0x0806 gives 8, 6.
    return QByteArray(12, '\x02') + bytes({ethertype >> 8, ethertype & 0xFF});
}

// The packet with four bytes of IPv4 options: header length six words.
QByteArray with_ip_options(const QByteArray& packet)
{
    // The options go in after the 20-byte fixed header: three no-operation bytes and an
    // end-of-list byte fill one 32-bit word.
    QByteArray longer = packet.left(20) + bytes({1, 1, 1, 0}) + packet.mid(20);
    // Version 4 with a header of six words, 24 bytes. The header checksum is not recomputed, so
    // the case also relies on the decoder accepting a stale one.
    longer = with_byte(longer, 0, 0x46);
    // The total length must count the options too: the 46-byte default packet becomes 50.
    return with_be16(longer, 2, static_cast<int>(longer.size()));
}

// Returns a view, not a copy, so data must outlive the span.
std::span<const std::uint8_t> as_bytes(const QByteArray& data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())};
}

// With original_length left at -1 the frame counts as complete; a larger value says that the
// capture kept only its first bytes.
DecodedUdpPacket decode(int link_type, const QByteArray& frame, qsizetype original_length = -1)
{
    const auto wire_length = static_cast<std::size_t>(original_length < 0 ? frame.size() : original_length);
    return decode_udp_packet(link_type, as_bytes(frame), wire_length);
}

struct DecodeCase {
    const char* name;
    int link_type;
    QByteArray frame;
    qsizetype original_length;  // -1: the frame as captured is whole
    UdpDecodeOutcome outcome;
};

TEST(UdpPacketDecoder, UnwrapsEachLinkTypeAndSkipsWhatIsNotUdpOverIpv4)
{
    using O = UdpDecodeOutcome;
    const QByteArray packet = udp_packet();
    // Offsets patched below, for a 20-byte IPv4 header: 0 is version and header length, 2 total
    // length, 6 flags and fragment offset, 9 protocol, 24 the UDP length. The same 30 bytes of a
    // 46-byte packet appear twice: with the wire length 46 they were cut short, with 30 the header
    // contradicts the packet and it is malformed.
    const DecodeCase cases[] = {
        {"ethernet", DLT_EN10MB, encode_ethernet_frame(packet), -1, O::DATAGRAM},
        {"ethernet 802.1Q", DLT_EN10MB, ethernet_header(0x8100) + bytes({0, 100, 8, 0}) + packet, -1, O::DATAGRAM},
        {"ethernet QinQ", DLT_EN10MB, ethernet_header(0x88A8) + bytes({0, 1, 0x81, 0, 0, 2, 8, 0}) + packet, -1,
         O::DATAGRAM},
        {"ethernet ARP", DLT_EN10MB, ethernet_header(0x0806) + QByteArray(28, '\0'), -1, O::SKIPPED},
        {"ethernet IPv6", DLT_EN10MB, ethernet_header(0x86DD) + with_byte(packet, 0, 0x60), -1, O::SKIPPED},
        {"raw", DLT_RAW, packet, -1, O::DATAGRAM},
        {"raw IPv6", DLT_RAW, with_byte(packet, 0, 0x60), -1, O::SKIPPED},
        {"ipv4", DLT_IPV4, packet, -1, O::DATAGRAM},
        {"null little-endian", DLT_NULL, bytes({2, 0, 0, 0}) + packet, -1, O::DATAGRAM},
        {"null big-endian", DLT_NULL, bytes({0, 0, 0, 2}) + packet, -1, O::DATAGRAM},
        {"null IPv6", DLT_NULL, bytes({30, 0, 0, 0}) + packet, -1, O::SKIPPED},
        {"loop", DLT_LOOP, bytes({0, 0, 0, 2}) + packet, -1, O::DATAGRAM},
        {"linux cooked", DLT_LINUX_SLL, QByteArray(14, '\0') + bytes({8, 0}) + packet, -1, O::DATAGRAM},
        {"linux cooked IPv6", DLT_LINUX_SLL, QByteArray(14, '\0') + bytes({0x86, 0xDD}) + packet, -1, O::SKIPPED},
        {"linux cooked v2", DLT_LINUX_SLL2, bytes({8, 0}) + QByteArray(18, '\0') + packet, -1, O::DATAGRAM},
        {"unsupported link type", DLT_IEEE802_11, packet, -1, O::SKIPPED},
        {"tcp", DLT_RAW, with_byte(packet, 9, 6), -1, O::SKIPPED},
        {"first fragment", DLT_RAW, with_be16(packet, 6, 0x2000), -1, O::SKIPPED},
        {"later fragment", DLT_RAW, with_be16(packet, 6, 0x0010), -1, O::SKIPPED},
        {"ip options", DLT_RAW, with_ip_options(packet), -1, O::DATAGRAM},
        {"cut by the snapshot length", DLT_RAW, packet.left(30), packet.size(), O::CUT_SHORT},
        {"ip header cut by the snapshot length", DLT_RAW, packet.left(12), packet.size(), O::CUT_SHORT},
        {"total length beyond the packet", DLT_RAW, packet.left(30), -1, O::MALFORMED},
        {"header length under five words", DLT_RAW, with_byte(packet, 0, 0x44), -1, O::MALFORMED},
        {"total length under the header", DLT_RAW, with_be16(packet, 2, 16), -1, O::MALFORMED},
        {"udp length beyond the packet", DLT_RAW, with_be16(packet, 24, 2000), -1, O::MALFORMED},
        {"udp length under its header", DLT_RAW, with_be16(packet, 24, 7), -1, O::MALFORMED},
        {"no room for the udp header", DLT_RAW, with_be16(packet.left(24), 2, 24), -1, O::MALFORMED},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedUdpPacket decoded = decode(c.link_type, c.frame, c.original_length);
        EXPECT_EQ(decoded.outcome, c.outcome);
        // Only these two outcomes carry a problem text; a datagram and a skipped packet must leave
        // it empty.
        const bool explained = c.outcome == O::CUT_SHORT || c.outcome == O::MALFORMED;
        EXPECT_EQ(decoded.problem.empty(), !explained) << decoded.problem;
        if (c.outcome == O::DATAGRAM) {
            EXPECT_EQ(decoded.source_port, 50123);
            EXPECT_EQ(decoded.destination_port, 8800);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(decoded.payload.data()),
                                 static_cast<qsizetype>(decoded.payload.size())),
                      PAYLOAD);
        }
    }
}

TEST(UdpPacketDecoder, EthernetPaddingIsNotPartOfThePayload)
{
    const QByteArray payload("ab");
    QByteArray frame = encode_ethernet_frame(udp_packet(payload));
    ASSERT_LT(frame.size(), 60);
    // Two payload bytes make a 44-byte frame (14 + 20 + 8 + 2), so 16 zero bytes are added. The
    // payload size must come from the headers, not from what remains in the frame.
    frame.append(QByteArray(60 - frame.size(), '\0'));
    const DecodedUdpPacket decoded = decode(DLT_EN10MB, frame);
    ASSERT_EQ(decoded.outcome, UdpDecodeOutcome::DATAGRAM);
    EXPECT_EQ(decoded.payload.size(), 2U);
}

TEST(UdpPacketDecoder, EmptyDatagramHasAnEmptyPayload)
{
    const DecodedUdpPacket decoded = decode(DLT_RAW, udp_packet(QByteArray()));
    EXPECT_EQ(decoded.outcome, UdpDecodeOutcome::DATAGRAM);
    EXPECT_TRUE(decoded.payload.empty());
}

// Every prefix of a frame is what a snapshot length may leave: none of them
// may be taken for a whole datagram, and none may be read past its end (the
// sanitizer builds watch the reads).
TEST(UdpPacketDecoder, NoPrefixOfAFrameReadsAsADatagram)
{
    const QByteArray packet = udp_packet();
    const struct {
        int link_type;
        QByteArray frame;
    } frames[] = {
        {DLT_EN10MB, encode_ethernet_frame(packet)},
        {DLT_RAW, packet},
        {DLT_NULL, bytes({2, 0, 0, 0}) + packet},
        {DLT_LINUX_SLL, QByteArray(14, '\0') + bytes({8, 0}) + packet},
        {DLT_LINUX_SLL2, bytes({8, 0}) + QByteArray(18, '\0') + packet},
    };
    for (const auto& whole : frames) {
        // Stops one byte before the full length, since the whole frame is a valid datagram.
        for (qsizetype length = 0; length < whole.frame.size(); ++length) {
            SCOPED_TRACE("link type " + std::to_string(whole.link_type) + ", " + std::to_string(length) + " bytes");
            // A separate buffer of exactly `length` bytes, so that an over-read leaves it.
            const QByteArray prefix(whole.frame.constData(), length);
            // Passing the full size as the wire length marks the missing bytes as lost by the
            // capture.
            const DecodedUdpPacket decoded = decode(whole.link_type, prefix, whole.frame.size());
            EXPECT_NE(decoded.outcome, UdpDecodeOutcome::DATAGRAM);
            // CUT_SHORT and SKIPPED both pass here; MALFORMED would blame the sender for bytes
            // that the capture dropped.
            EXPECT_NE(decoded.outcome, UdpDecodeOutcome::MALFORMED);
        }
    }
}

// Adds the data as big-endian 16-bit words and folds the carries back in, the sum that IPv4 and
// UDP checksums are built on.
std::uint32_t ones_complement_sum(const QByteArray& data)
{
    std::uint32_t sum = 0;
    for (qsizetype index = 0; index < data.size(); index += 2) {
        const auto high = static_cast<std::uint8_t>(data[index]);
        // An odd last byte is the high half of a word padded with zero: a final 0x64 counts as
        // 0x6400.
        const auto low = index + 1 < data.size() ? static_cast<std::uint8_t>(data[index + 1]) : 0U;
        sum += (static_cast<std::uint32_t>(high) << 8) | low;
    }
    // Repeats because adding the carry can itself carry. Two words of 0xFFFF give 0x1FFFE, which
    // folds to 0xFFFF.
    while ((sum >> 16) != 0) {
        sum = (sum & 0xFFFFU) + (sum >> 16);
    }
    return sum;
}

// A receiver checks both sums; a packet whose data sums to 0xFFFF with its
// checksum included is intact.
TEST(UdpPacketEncoder, ChecksumsVerifyAsAReceiverChecksThem)
{
    // Covers no payload, an odd length that needs the padding byte, and an even length.
    for (const QByteArray& payload : {QByteArray(), QByteArray("odd"), QByteArray(324, '\x5a')}) {
        SCOPED_TRACE(payload.size());
        const QByteArray packet = udp_packet(payload);
        EXPECT_EQ(ones_complement_sum(packet.left(20)), 0xFFFFU);
        // The UDP checksum also covers a pseudo header: both addresses, a zero, protocol 17 and
        // the UDP length. Its 12 bytes are an even number, so the UDP words that follow keep their
        // alignment.
        const QByteArray pseudo_header = packet.mid(12, 8) + bytes({0, 17}) + packet.mid(24, 2);
        EXPECT_EQ(ones_complement_sum(pseudo_header + packet.mid(20)), 0xFFFFU);
        EXPECT_EQ(packet.size(), 28 + payload.size());
    }
}

}  // namespace
}  // namespace orv
