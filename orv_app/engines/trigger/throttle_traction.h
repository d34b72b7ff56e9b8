#pragma once

#include "engines/trigger/trigger_force_rules.h"
#include "engines/trigger/trigger_frame_context.h"
#include "engines/trigger/trigger_pulse_output.h"

namespace orv {

// The moving wall and pulse of "Throttle Resistance - Traction". -1 in the
// wall fields means not yet computed: the next frame takes its target at once.
struct ThrottleTractionState {
    double wall_smoothed = -1.0;  // percent of travel
    double wall_start_percent = -1.0;  // percent of travel, what the event uses
    TriggerPulseOutput pulse_output;  // set by the traction force each frame

    friend bool operator==(const ThrottleTractionState&, const ThrottleTractionState&) = default;
};

// Whether the wall has a position to send.
bool traction_wall_known(const ThrottleTractionState& state);

// "Throttle Resistance - Traction": a wall at the end of the throttle travel
// that comes towards the player (by up to `wall_percent`, never before
// `max_percent`) as the driven wheels start to spin, gives way once they spin
// past `slip_end_threshold`, and can warn with a slip pulse on the way.
// Returns the target force (0..255) before gain and smoothing and leaves this
// frame's pulse (before gain) in the state. A lifted pedal or a stopped car
// forgets the wall and clears the force state's `active`.
int throttle_traction_target_force(const TriggerFrameContext& context, const DetailsMap* details,
                                   ThrottleTractionState& state, TriggerForceState& force_state);

}  // namespace orv
