/*
 * Rates one frame by turning its readings into gates of 0..1 and combining them, then limits the
 * result when the car is not rotating and scales it by speed. The oversteer gate is the smoothed
 * component, not the raw signal, so a result also depends on earlier frames. Each call advances
 * that smoothing by one step, so `compute` should run once per frame.
 */
#include "engines/drift/drift_score.h"

#include "common/numeric.h"
#include "engines/drift/drift_signals.h"
#include "engines/drift/drift_smoothing.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double NO_ROTATION_YAW_GATE_BELOW = 0.22;
constexpr double NO_ROTATION_OVERSTEER_GATE_BELOW = 0.28;

// The gates of one frame, each 0..1.
struct DriftGates {
    double oversteer = 0.0;
    double grip = 0.0;
    double slip_angle = 0.0;
    double drive = 0.0;
    double over_rotation = 0.0;
    double yaw = 0.0;
};

double combined_score(const DriftGates& gates)
{
    // Slip angle counts only alongside rotation. Wheel over-rotation is weaker evidence of it and
    // supplies at most 0.72.
    const double rotation_context = std::max({gates.yaw, gates.oversteer, 0.72 * gates.over_rotation});
    const double angle_with_rotation = gates.slip_angle * rotation_context;
    const double drift_shape = std::max({0.58 * gates.oversteer, 0.82 * angle_with_rotation, 0.72 * gates.yaw});
    const double drift_context = std::max({0.78 * gates.grip, 0.58 * gates.drive,
        0.52 * std::min(gates.slip_angle, std::max(gates.yaw, gates.oversteer))});
    // The five weights add up to 1.0, so this sum stays within 0..1. It lets several moderate
    // signs add up where the products would stay small.
    const double sustained_score = 0.24 * angle_with_rotation + 0.30 * gates.grip + 0.24 * gates.drive +
        0.16 * gates.oversteer + 0.06 * gates.yaw;
    return std::max({drift_shape * drift_context, sustained_score, 0.62 * gates.oversteer * gates.grip,
        0.55 * gates.yaw * gates.grip * gates.drive});
}

double capped_without_rotation(double score, const DriftGates& gates)
{
    // Over-rotation is left out here on purpose of the cap: with only grip and drive at 1, the
    // sustained score is 0.54 and gets cut to 0.44.
    const bool rotating =
        gates.yaw >= NO_ROTATION_YAW_GATE_BELOW || gates.oversteer >= NO_ROTATION_OVERSTEER_GATE_BELOW;
    return rotating ? score : std::min(score, DriftScoreCalculator::NO_ROTATION_SCORE_CAP);
}

}  // namespace

double DriftScoreCalculator::compute(const TelemetryFrame& frame)
{
    return compute(read_drift_frame(frame));
}

double DriftScoreCalculator::compute(const DriftFrameReadings& readings)
{
    const double speed_gate = smoothstep(SPEED_GATE_START_KMH, SPEED_GATE_FULL_KMH, readings.speed_kmh);
    if (speed_gate <= 0.0) {
        // Dropping the smoothed oversteer here keeps a slide that ended in a stop from colouring
        // the score when the car moves off again.
        oversteer_component_ = 0.0;
        return 0.0;
    }
    const OversteerBalance balance = oversteer_balance(readings);
    oversteer_component_ =
        smooth_oversteer_component(oversteer_component_, drift_oversteer_signal(readings, balance));

    const double over_rotation = wheel_over_rotation_gate(readings);
    const double driven_slip = std::max(smoothstep(1.1, 1.95, driven_slip_ratio(readings)),
        smoothstep(0.7, 1.65, driven_combined_slip(readings)));
    const DriftGates gates{
        .oversteer = oversteer_component_,
        .grip = smoothstep(0.18, 0.65, balance.grip_loss),
        .slip_angle = smoothstep(0.28, 0.95, std::abs(hud_slip_angle(readings))),
        .drive = std::max(driven_slip, over_rotation),
        .over_rotation = over_rotation,
        .yaw = smoothstep(0.3, 1.1, readings.yaw_rate),
    };
    // The speed gate comes after the cap, so at partial speed the limit without rotation shrinks
    // below 0.44 as well.
    return clamp_finite(capped_without_rotation(combined_score(gates), gates) * speed_gate, 0.0, 1.0);
}

}  // namespace orv
