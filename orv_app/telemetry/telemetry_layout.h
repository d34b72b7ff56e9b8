#pragma once

#include "telemetry/telemetry_frame.h"

#include <cstddef>
#include <span>

namespace orv {

// The datagram layouts the games send.
enum class TelemetryPacketLayout {
    HORIZON_DASH,            // 324 bytes
    MOTORSPORT_DASH,         // 331 bytes
    MOTORSPORT_DASH_PADDED,  // 332 bytes: one unread byte before the tyre-wear block
};

std::size_t telemetry_packet_size(TelemetryPacketLayout layout);

// How one field is stored on the wire (all little-endian).
enum class WireKind {
    INT32,      // signed 32-bit
    UINT32,     // unsigned 32-bit
    FLOAT32,    // IEEE-754 single
    UINT16,     // unsigned 16-bit
    UINT8,      // unsigned byte
    INT8,       // signed byte
    SPEED_MPS,  // float in m/s, kept in the frame as km/h
};

using TelemetryMember = decltype(TelemetryFieldDescriptor::member);

struct WireField {
    std::size_t offset;
    WireKind kind;
    TelemetryMember member;
};

// Every field a layout carries, with its offset. The parser and the packet
// writer both walk this one table, so they cannot disagree about an offset.
std::span<const WireField> telemetry_wire_fields(TelemetryPacketLayout layout);

}  // namespace orv
