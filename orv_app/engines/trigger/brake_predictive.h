#pragma once

#include "engines/trigger/brake_slip_response.h"
#include "engines/trigger/trigger_force_rules.h"
#include "engines/trigger/trigger_frame_context.h"

namespace orv {

// The moving wall of "Brake Resistance - Predictive". -1 in both fields means
// the wall is not yet computed: the next frame takes its target at once.
struct BrakePredictiveState {
    double wall_smoothed = -1.0;  // percent of travel
    double wall_start_percent = -1.0;  // percent of travel, what the event uses

    friend bool operator==(const BrakePredictiveState&, const BrakePredictiveState&) = default;
};

// Whether the wall has a position to send.
bool predictive_wall_known(const BrakePredictiveState& state);

// "Brake Resistance - Predictive": a wall at full force that moves earlier in
// the travel (by up to `wall_percent`, never before `max_percent`) as the
// risk of locking grows, and gives way like "Brake Resistance" once the front
// tyres slip. With the handbrake pulled it holds the base wall and clears
// the force state's `active`.
BrakeWallTarget brake_predictive_target(const TriggerFrameContext& context, const DetailsMap* details,
                                        BrakePredictiveState& state, TriggerForceState& force_state);

}  // namespace orv
