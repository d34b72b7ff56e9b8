#pragma once

#include "state/telemetry_last_fields.h"

#include <string_view>

namespace orv {

// How hard one axle's tyres slip: the larger slip ratio and the larger
// combined slip of its two tyres, both at least 0.
struct AxleSlip {
    double ratio = 0.0;
    double combined = 0.0;
};

// The front tyres under braking: the larger |slip ratio| (locking) and the
// larger |combined slip|.
AxleSlip brake_slip_values(const TelemetryLastFields& last);

// The driven tyres (the front pair only when the drivetrain type is 0): the
// larger forward slip ratio (a negative ratio is braking, not wheelspin) and
// the larger |combined slip|.
AxleSlip throttle_driven_slip_values(const TelemetryLastFields& last);

// The corner's ("fl", "fr", "rl" or "rr") tyre temperature as the game sends
// it; 0 when absent, non-finite or for any other corner name.
double tire_temperature_f(const TelemetryLastFields& last, std::string_view corner);

}  // namespace orv
