#pragma once

#include "telemetry/telemetry_frame.h"

namespace orv::test {

// A rear-wheel-drive car in a full drift at 90 km/h: the rear tyres slide at
// a much larger angle than the front, the body yaws, the driver counter-steers
// on the throttle and the rear wheels spin. Its instantaneous drift score is
// near 1.
void make_full_drift(TelemetryFrame& frame);

}  // namespace orv::test
