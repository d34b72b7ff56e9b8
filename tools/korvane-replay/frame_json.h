#pragma once

#include "telemetry/packet_router.h"
#include "telemetry/telemetry_frame.h"

#include <string>

namespace orv {

// The frame as one JSON object: game_mode (its text value), parser_name,
// packet_size, parsed, every telemetry field in the frame's order (null when
// absent), then source_note.
std::string telemetry_frame_json(const TelemetryFrame& frame);

// One line of `korvane-replay frames`: {"t", "size", "parsed", "details", "frame"}.
std::string routed_datagram_json(double seconds_since_first, const TelemetryRouteResult& route);

}  // namespace orv
