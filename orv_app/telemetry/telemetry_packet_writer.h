#pragma once

#include "telemetry/telemetry_frame.h"

#include <QByteArray>

namespace orv {

// The datagram layouts the games send.
enum class TelemetryPacketLayout {
    HORIZON_DASH,            // 324 bytes
    MOTORSPORT_DASH,         // 331 bytes
    MOTORSPORT_DASH_PADDED,  // 332 bytes: one unread byte before the tyre-wear block
};

// Encodes a frame as the game would send it: the inverse of the parser. Absent
// fields are written as zero, `speed` is converted back from km/h to m/s,
// fields the layout does not carry are skipped. Used by tests, fixtures and the
// simulator.
QByteArray write_telemetry_packet(const TelemetryFrame& frame, TelemetryPacketLayout layout);

}  // namespace orv
