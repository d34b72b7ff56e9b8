#pragma once

#include "telemetry/telemetry_frame.h"

#include <string>

namespace orv {

// The footer's one-line account of a datagram's frame: for a parsed frame
// "speed={speed} km/h, rpm={rpm}/{max rpm}, gear={gear}" (speed to one
// decimal, revolutions whole, absent values as 0, a value no car reports as
// "--"); for any other frame its source note.
std::string telemetry_frame_summary(const TelemetryFrame& frame);

}  // namespace orv
