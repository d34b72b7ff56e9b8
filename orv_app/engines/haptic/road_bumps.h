#pragma once

#include "engines/haptic/haptic_effect_context.h"
#include "engines/haptic/haptic_event_sink.h"
#include "telemetry/telemetry_frame.h"

#include <optional>

namespace orv {

// What "Road Bumps" remembers between frames.
struct RoadBumpsState {
    bool active = false;  // an envelope is above 0; a release is owed while set
    // The last frame seen and its monotonic time: suspension rates and jolts
    // are differences against it. Absent at start, after a reset and while
    // the effect is off, so the first frame back only primes it.
    std::optional<TelemetryFrame> previous_frame;
    double previous_at = 0.0;
    // The envelope of each front side, 0..1.
    double left_level = 0.0;
    double right_level = 0.0;
};

// "Road Bumps": short thuds from sudden suspension movement and vertical
// jolts, with an attack and decay envelope per front side.
void append_road_bumps_events(const HapticEffectContext& context, RoadBumpsState& state, HapticEventSink& out);

}  // namespace orv
