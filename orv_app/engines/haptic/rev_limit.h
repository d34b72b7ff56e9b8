#pragma once

#include "engines/haptic/haptic_effect_context.h"
#include "engines/haptic/haptic_event_sink.h"

#include <cstdint>
#include <optional>

namespace orv {

// What "Rev Limit" remembers between frames: the car's gear situation, so
// the output server can tell the top gear and a rev-raising downshift from an
// ordinary climb to the red line.
struct RevLimitState {
    std::int64_t car_ordinal = 0;  // the car the history belongs to
    std::int64_t observed_max_gear = 0;  // highest gear seen in this car
    std::optional<std::int64_t> previous_gear;  // none until a forward gear of a known car is seen
    double previous_rpm = 0.0;  // >= 0
    double previous_at = 0.0;  // monotonic seconds of the previous gear and rpm
    double downshift_surge_until = 0.0;  // monotonic seconds
    bool output_active = false;  // an event went out since the last release
};

// "Rev Limit": reports the revs, the gear situation and a strength scale
// every frame while enabled; the output server renders the limiter buzz.
void append_rev_limit_events(const HapticEffectContext& context, RevLimitState& state, HapticEventSink& out);

}  // namespace orv
