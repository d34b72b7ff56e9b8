#pragma once

#include "engines/trigger/trigger_pulse_output.h"
#include "settings_model/detail_value.h"
#include "telemetry/telemetry_frame.h"

namespace orv {

// "RPM Rev Limit" on R2 keeps no state of its own: its force lives in the
// R2 channel's `rpm_rev_limit` force state.

// The rev limit's target force (0..255) before gain and smoothing.
int rpm_rev_limit_target_force(const TelemetryFrame& frame, const DetailsMap* details);

// The rev limit's pulse (before gain) for its target force.
TriggerPulseOutput rpm_rev_limit_pulse_output(const DetailsMap* details, int target_force);

}  // namespace orv
