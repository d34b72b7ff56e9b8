#pragma once

#include "telemetry/telemetry_frame.h"

#include <algorithm>

namespace orv {

// The two consecutive frames a collision is read from, with their times.
// Borrowed for one frame of impact detection; nothing is copied.
struct ImpactFrames {
    const TelemetryFrame& current;
    const TelemetryFrame& previous;
    double now_seconds = 0.0;
    double previous_at = 0.0;

    // At least a millisecond, so that two frames stamped alike still count as
    // consecutive rather than as a gap of nothing.
    double gap_seconds() const { return std::max(0.001, now_seconds - previous_at); }
};

}  // namespace orv
