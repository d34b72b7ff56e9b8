#pragma once

#include "engines/drift/drift_frame_readings.h"

namespace orv {

// The instantaneous drift score of a frame, 0..1: how much the car's
// behaviour looks like a drift (rotation, body slip angle, grip loss and
// driven wheelspin together) rather than a straight-line launch or a grippy
// corner. The only state is the smoothed oversteer component, which carries
// from frame to frame.
class DriftScoreCalculator {
public:
    // Speeds in km/h below which nothing counts as a drift, fading in up to
    // the upper edge.
    static constexpr double SPEED_GATE_START_KMH = 18.0;
    static constexpr double SPEED_GATE_FULL_KMH = 55.0;
    // Without rotation (little yaw and little oversteer) the score stays
    // below this, under the drift mode entry score, however hard the wheels
    // spin.
    static constexpr double NO_ROTATION_SCORE_CAP = 0.44;

    double compute(const TelemetryFrame& frame);
    double compute(const DriftFrameReadings& readings);

    double oversteer_component() const { return oversteer_component_; }
    void reset() { oversteer_component_ = 0.0; }

private:
    double oversteer_component_ = 0.0;
};

}  // namespace orv
