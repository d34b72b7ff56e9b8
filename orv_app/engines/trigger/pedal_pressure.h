#pragma once

#include "engines/trigger/trigger_force_rules.h"

namespace orv {

// Resistance that grows with pedal travel, shared by "Brake Pressure" and
// "Throttle Pressure": off until the pedal reaches `start_percent`, then
// rising from the release point to `force_percent` of full force at
// `max_percent`. Updates the state's hysteresis and returns the target force
// (0..255) before gain and smoothing.
int pedal_pressure_target_force(
    double pedal_percent, const DetailsMap* details, std::int64_t force_percent_fallback, TriggerForceState& state);

}  // namespace orv
