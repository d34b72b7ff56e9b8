#pragma once

#include "state/telemetry_last_fields.h"

namespace orv {

// The pedal level, 0..1, at which the tyres would stop slipping, shown
// against the real pedal. Equal to the pedal while the risk is negligible;
// never above the pedal.

// Brake: lowered by up to 72 % as the front tyres approach locking.
double recommended_brake_level(const TelemetryLastFields& last);

// Throttle: lowered by up to 70 % as the driven tyres approach spinning.
double recommended_throttle_level(const TelemetryLastFields& last);

}  // namespace orv
