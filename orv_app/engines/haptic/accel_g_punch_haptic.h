#pragma once

#include "engines/haptic/haptic_effect_context.h"
#include "engines/haptic/haptic_event_sink.h"

#include <cstdint>
#include <optional>

namespace orv {

// What "Acceleration G Punch - Haptic" remembers between frames: the launch
// and the upshift punch it is tracking.
struct AccelGPunchHapticState {
    bool launch_active = false;
    std::int64_t launch_gear = 0;  // the gear (0 or 1) the launch started in
    bool shift_active = false;
    std::int64_t shift_gear = 0;  // the gear the upshift went into
    double shift_start_ratio = 0.0;  // rev ratio where the fade window starts; -1: still to be taken
    double shift_ready_at = 0.0;  // monotonic seconds; the punch is held back until then
    double shift_boost_until = 0.0;  // monotonic seconds; full punch until then
    double last_level = 0.0;  // level of the last frame, 0..1; a release is owed while above 0
    std::optional<std::int64_t> previous_gear;  // the last forward gear seen
    double previous_rpm = 0.0;  // kept with every forward gear, >= 0
};

// "Acceleration G Punch - Haptic": a surge at launch, in the low gears and
// right after each upshift, fading as the revs climb towards the next shift.
// One event per frame while the level is above 0, then one silent event.
void append_accel_g_punch_haptic_events(
    const HapticEffectContext& context, AccelGPunchHapticState& state, HapticEventSink& out);

}  // namespace orv
