#pragma once

#include "engines/haptic/haptic_effect_context.h"
#include "engines/haptic/haptic_event_sink.h"

namespace orv {

// What "Tire Limit Load" remembers between frames.
// The engine's release step reads `active`; the rest belongs to the effect.
struct TireLimitState {
    double left_level = 0.0;  // per-side envelopes, 0..1
    double right_level = 0.0;
    // The pitch last sent per side. Kept for diagnostics only: no rule reads
    // it back.
    double left_freq_prev = 0.0;
    double right_freq_prev = 0.0;
    double gx_smooth = 0.0;  // smoothed lateral acceleration, g (positive to the right)
    double gz_smooth = 0.0;  // smoothed longitudinal acceleration, g (negative under braking)
    bool active = false;  // a level is above 0; a release is owed while set
};

// "Tire Limit Load": a per-side vibration while the front tyres work at
// their grip limit, in a corner or under straight-line braking, fading once
// the car slides or spins past it. At most one TIRE_LIMIT_LOAD event per
// frame: every frame while a level is above 0, then one with volume 0.
void append_tire_limit_load_events(const HapticEffectContext& context, TireLimitState& state, HapticEventSink& out);

// The pitch (Hz) of a side at `level` (0..1): `low_load_hz` at light load,
// moving to `high_load_hz` from the full load point on. Exposed for tests.
double tire_limit_pitch(const DetailsMap* details, double level);

}  // namespace orv
