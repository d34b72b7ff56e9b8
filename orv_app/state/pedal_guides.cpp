/*
 * Works out how far each pedal could be eased to reduce tyre slip. Both public functions return
 * the pedal unchanged when it is barely pressed or the car is slow; otherwise they take a 0..1
 * slip risk, add a term for slip beyond the threshold and pass the sum to guided_level, which
 * limits the cut. No state is kept here between calls.
 */
#include "state/pedal_guides.h"

#include "common/numeric.h"
#include "state/hud_readings.h"
#include "state/telemetry_item_values.h"
#include "state/tire_hud_values.h"

#include <algorithm>

namespace orv {

namespace {

constexpr double GUIDE_SLIP_THRESHOLD = 1.4;
constexpr double MIN_PEDAL = 0.03;
constexpr double NEGLIGIBLE_RISK = 0.02;
constexpr double NEGLIGIBLE_CUT = 0.02;

constexpr double BRAKE_MIN_SPEED_KMH = 8.0;
constexpr double BRAKE_MAX_REDUCTION = 0.72;
constexpr double THROTTLE_MIN_SPEED_KMH = 4.0;
constexpr double THROTTLE_MAX_REDUCTION = 0.70;

// The pedal itself unless the cut is big enough to be worth showing.
double guided_level(double pedal, double reduction, double max_reduction)
{
    const double recommended = pedal * (1.0 - std::clamp(reduction, 0.0, max_reduction));
    // The cut is compared as pedal travel, not as a share: a reduction of 0.03 takes 0.015 off a
    // pedal at 0.5 and is dropped, but takes 0.03 off a full pedal and is shown.
    if (pedal - recommended < NEGLIGIBLE_CUT) {
        return pedal;
    }
    return std::clamp(recommended, 0.0, pedal);
}

// 0..1: how close the front tyres are to locking, weighted by how much the
// driver is braking (pedal travel or actual deceleration).
double front_lock_risk(const TelemetryLastFields& last, double brake)
{
    const AxleSlip front = brake_slip_values(last);
    const double ratio_risk =
        smoothstep(std::max(0.06, GUIDE_SLIP_THRESHOLD * 0.22), GUIDE_SLIP_THRESHOLD, front.ratio);
    // The edges work out to 0.18 and 1.75, against 0.308 and 1.4 for the ratio. Combined slip
    // alone can raise the risk no higher than 0.85.
    const double combined_risk =
        smoothstep(0.18, std::max(0.74, GUIDE_SLIP_THRESHOLD * 1.25), front.combined) * 0.85;
    // Braking reads as negative last_accel_z, so the sign is flipped and forward acceleration
    // counts as 0.
    const double deceleration_g = std::max(0.0, -hud_number(last.last_accel_z) / STANDARD_GRAVITY);
    const double brake_gate = smoothstep(8.0, 55.0, brake * 100.0);
    const double deceleration_gate = smoothstep(0.08, 0.6, deceleration_g);
    // The stronger signal wins in each pair, so the risk stays within 0..1. With the pedal at 8 %
    // or less, only deceleration counts, for at most 0.65.
    return std::max(ratio_risk, combined_risk) * std::max(brake_gate, deceleration_gate * 0.65);
}

// 0..1: how close the driven tyres are to spinning, weighted by throttle and
// faded out at top speed, where wheelspin no longer happens.
double driven_spin_risk(const TelemetryLastFields& last, double throttle, double speed_kmh)
{
    const AxleSlip driven = throttle_driven_slip_values(last);
    const double throttle_gate = smoothstep(12.0, 60.0, throttle * 100.0);
    const double speed_gate = 1.0 - smoothstep(210.0, 270.0, speed_kmh);
    const double ratio_risk =
        smoothstep(std::max(0.25, GUIDE_SLIP_THRESHOLD * 0.55), GUIDE_SLIP_THRESHOLD, driven.ratio);
    const double combined_risk =
        smoothstep(0.35, std::max(0.75, GUIDE_SLIP_THRESHOLD * 0.85), driven.combined) * 0.55;
    // The gates multiply, so the risk is 0 at 12 % throttle or less and from 270 km/h up, whatever
    // the slip.
    return std::max(ratio_risk, combined_risk) * throttle_gate * speed_gate;
}

}  // namespace

double recommended_brake_level(const TelemetryLastFields& last)
{
    const DriftFrameReadings readings = hud_drift_readings(last);
    const double brake = readings.brake;
    if (brake < MIN_PEDAL || std::max(0.0, readings.speed_kmh) < BRAKE_MIN_SPEED_KMH) {
        return brake;
    }
    const double risk = front_lock_risk(last, brake);
    if (risk <= NEGLIGIBLE_RISK) {
        return brake;
    }
    // Starts where the ratio risk is already full, at 1.4, and peaks at 2.45. Risk and this term
    // together reach at most 0.62, which takes a full brake pedal down to 0.38.
    const double severe =
        smoothstep(GUIDE_SLIP_THRESHOLD, GUIDE_SLIP_THRESHOLD * 1.75, brake_slip_values(last).ratio) * 0.16;
    return guided_level(brake, risk * 0.46 + severe, BRAKE_MAX_REDUCTION);
}

double recommended_throttle_level(const TelemetryLastFields& last)
{
    const DriftFrameReadings readings = hud_drift_readings(last);
    const double throttle = readings.throttle;
    const double speed_kmh = std::max(0.0, readings.speed_kmh);
    if (throttle < MIN_PEDAL || speed_kmh < THROTTLE_MIN_SPEED_KMH) {
        return throttle;
    }
    const double risk = driven_spin_risk(last, throttle, speed_kmh);
    if (risk <= NEGLIGIBLE_RISK) {
        return throttle;
    }
    // Runs from a ratio of 1.4 to 2.52. The sum reaches at most 0.60, which takes full throttle
    // down to 0.40.
    const double severe =
        smoothstep(GUIDE_SLIP_THRESHOLD, GUIDE_SLIP_THRESHOLD * 1.8, throttle_driven_slip_values(last).ratio) * 0.15;
    return guided_level(throttle, risk * 0.45 + severe, THROTTLE_MAX_REDUCTION);
}

}  // namespace orv
