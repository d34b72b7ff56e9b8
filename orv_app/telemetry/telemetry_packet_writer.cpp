/*
 * Turns a telemetry frame into a datagram by walking the layout's field table. Each member is
 * first widened to a double, with zero for an absent one, then narrowed to its wire kind and
 * stored byte by byte at its offset. A new wire kind needs a case here unless it is a one-byte
 * integer.
 */
#include "telemetry/telemetry_packet_writer.h"

#include "common/numeric.h"

#include <bit>
#include <cstdint>
#include <type_traits>

namespace orv {

namespace {

// Stores the lowest byte first, whatever the host's byte order. The value 300 (0x012C) with width
// 2 becomes 0x2C, 0x01. The caller must keep offset + width within the packet.
void put_little_endian(QByteArray& packet, std::size_t offset, std::uint32_t bits, std::size_t width)
{
    for (std::size_t index = 0; index < width; ++index) {
        packet[static_cast<qsizetype>(offset + index)] = static_cast<char>((bits >> (8 * index)) & 0xFFU);
    }
}

// The field's value as the wire wants it: an integer for integer kinds, a
// float for float kinds. Absent fields are zero.
template <typename Stored>
double field_as_double(const std::optional<Stored>& value)
{
    if (!value) {
        return 0.0;
    }
    if constexpr (std::is_same_v<Stored, TelemetryNumber>) {
        return telemetry_number_as_double(*value);
    } else {
        return static_cast<double>(*value);
    }
}

void write_field(QByteArray& packet, const WireField& field, double value)
{
    switch (field.kind) {
    case WireKind::FLOAT32:
        put_little_endian(packet, field.offset, std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4);
        return;
    case WireKind::SPEED_MPS:
        // Dividing by 3.6 turns km/h into m/s: 90 becomes 25.
        put_little_endian(packet, field.offset, std::bit_cast<std::uint32_t>(static_cast<float>(value / 3.6)), 4);
        return;
    default:
        break;
    }
    // Integer kinds keep their low bytes, as a cast in the game would.
    const std::int64_t integer = truncate_to_int(value);
    // The mask keeps the two's complement pattern: -1 gives 0xFFFFFFFF, and 300 in a one-byte
    // field ends up as 44.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::uint64_t>(integer) & 0xFFFFFFFFULL);
    switch (field.kind) {
    case WireKind::INT32:
    case WireKind::UINT32:
        put_little_endian(packet, field.offset, bits, 4);
        return;
    case WireKind::UINT16:
        put_little_endian(packet, field.offset, bits, 2);
        return;
    default:
        put_little_endian(packet, field.offset, bits, 1);
        return;
    }
}

}  // namespace

QByteArray write_telemetry_packet(const TelemetryFrame& frame, TelemetryPacketLayout layout)
{
    // Zero filling settles the bytes that no field covers, such as byte 311 of the padded layout.
    QByteArray packet(static_cast<qsizetype>(telemetry_packet_size(layout)), '\0');
    for (const WireField& field : telemetry_wire_fields(layout)) {
        const double value = std::visit([&frame](auto member) { return field_as_double(frame.*member); }, field.member);
        write_field(packet, field, value);
    }
    return packet;
}

}  // namespace orv
