#pragma once

#include "telemetry/telemetry_frame.h"
#include "telemetry/telemetry_layout.h"

#include <QByteArray>

namespace orv {

// Encodes a frame as the game would send it: the inverse of the parser. Absent
// fields are written as zero, `speed` is converted back from km/h to m/s,
// fields the layout does not carry are skipped. Used by tests, fixtures and the
// simulator.
QByteArray write_telemetry_packet(const TelemetryFrame& frame, TelemetryPacketLayout layout);

}  // namespace orv
