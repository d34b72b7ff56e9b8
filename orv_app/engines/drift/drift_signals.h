#pragma once

#include "engines/drift/drift_frame_readings.h"

namespace orv {

// The measures the drift score is built from, each a pure function of one
// frame's readings.

// The car's body slip angle as the drift HUD shows it: the four signed slip
// angles averaged and negated; 0 below 3 km/h and in a dead band below 0.025,
// so a car at rest or rolling straight reads exactly 0.
double hud_slip_angle(const DriftFrameReadings& readings);

// The largest positive slip ratio of the driven pair (0 when none spins
// forwards).
double driven_slip_ratio(const DriftFrameReadings& readings);

// The largest combined slip magnitude of the driven pair.
double driven_combined_slip(const DriftFrameReadings& readings);

// 0..1: how much faster the driven wheels turn than the others, the sign of
// power oversteer. 0 while the other pair is (nearly) still, where the ratio
// means nothing.
double wheel_over_rotation_gate(const DriftFrameReadings& readings);

struct OversteerBalance {
    // -1..1: positive when the rear tyres slide more than the front
    // (oversteer), negative for understeer.
    double balance = 0.0;
    // 0..1: how far the tyres are past their grip, weighted by the load on them.
    double grip_loss = 0.0;
};

OversteerBalance oversteer_balance(const DriftFrameReadings& readings);

// 0..1: the unsmoothed oversteer evidence: rear bias, sustained rotation with
// steering, or body slip.
double drift_oversteer_signal(const DriftFrameReadings& readings, const OversteerBalance& balance);

}  // namespace orv
