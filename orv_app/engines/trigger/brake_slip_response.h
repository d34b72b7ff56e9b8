#pragma once

#include "engines/trigger/trigger_pulse_output.h"
#include "settings_model/detail_value.h"

namespace orv {

// A brake wall's force and pulse once the front slip is taken into account.
struct SlipResponse {
    double force = 0.0;  // 0..255, before rounding
    TriggerPulseOutput pulse;
};

// A brake wall's target for this frame: the force (0..255) before gain and
// smoothing, and the pulse before gain.
struct BrakeWallTarget {
    int force = 0;
    TriggerPulseOutput pulse;
};

// The response with its force rounded (halves to even).
BrakeWallTarget rounded_wall_target(const SlipResponse& response);

// The slip rule shared by both brake walls. Past the drop level
// (`slip_pulse_end_percent`) the wall gives way to `slip_drop_low_percent`;
// inside the warning window from `slip_pulse_start_percent` it warns in its
// `slip_pulse_style` when `slip_pulse_enabled`; otherwise it keeps
// `base_force`. `wall_percent` places a soft pulse at the wall; `now_seconds`
// times the kick style's square wave.
SlipResponse apply_slip_response(
    const DetailsMap* details, double base_force, double slip_level, double wall_percent, double now_seconds);

// The warning shapes of the slip response on their own, for the throttle's
// traction wall, which warns with the same details and fallbacks.
// The kick: `slip_pulse_high_percent` of full force for the first half of
// each `slip_pulse_rate` cycle, `slip_low_percent` for the second.
double slip_kick_force(const DetailsMap* details, double now_seconds);
// `slip_strong_pulse_amplitude` at `slip_strong_pulse_rate`.
TriggerPulseOutput slip_strong_pulse(const DetailsMap* details);
// `slip_soft_pulse_amplitude` at `slip_soft_pulse_frequency`, felt from the
// zone of `wall_percent` less `slip_soft_pulse_start_zone`.
TriggerPulseOutput slip_soft_pulse(const DetailsMap* details, double wall_percent);

}  // namespace orv
