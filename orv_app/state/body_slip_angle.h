#pragma once

#include "state/telemetry_last_fields.h"

namespace orv {

// The body slip angle the HUD shows: the drift detector's HUD slip angle of
// the last frame (negated mean of the four tyre slip angles, 0 below 3 km/h
// and in its dead band).
double hud_slip_angle_value(const TelemetryLastFields& last);

// The same scaled to degrees for the HUD's needle (× 20).
double hud_slip_angle_degrees(const TelemetryLastFields& last);

}  // namespace orv
