#pragma once

#include "telemetry/telemetry_frame.h"

namespace orv {

// How likely the front tyres are to lock in the next moments of braking,
// 0..1: the largest of the front tyres already at their limit, the front slip
// angle under braking or steering, and hard deceleration under braking,
// scaled down (to no less than a fifth) once the car is already spinning,
// where a moving brake wall would only get in the way.
double predictive_brake_risk(const TelemetryFrame& frame, double pedal_percent);

}  // namespace orv
