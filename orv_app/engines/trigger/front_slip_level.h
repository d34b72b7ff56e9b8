#pragma once

#include "engines/trigger/trigger_detail_reading.h"
#include "telemetry/telemetry_frame.h"

namespace orv {

// The slip threshold of the brake walls (and of the throttle's traction).
inline constexpr DecimalDetail SLIP_THRESHOLD{"slip_threshold", 1.6, 0.1, 5.0};

// How close the front tyres are to locking under braking, relative to the
// threshold: 1.0 means it is reached. The larger of the front slip ratios
// over the threshold and the front combined slips over 1.25 x the threshold
// (combined slip runs higher than the ratio for the same grip loss).
double front_slip_level(const TelemetryFrame& frame, double slip_threshold);

}  // namespace orv
