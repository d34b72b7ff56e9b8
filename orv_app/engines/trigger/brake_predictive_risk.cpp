#include "engines/trigger/brake_predictive_risk.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "engines/trigger/trigger_frame_readings.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Readings of the frame the risk is made of.
struct RiskReadings {
    double pedal_percent = 0.0;
    double speed_kmh = 0.0;
    double front_slip_angle = 0.0;  // mean |angle| of the front tyres
    double rear_slip_angle = 0.0;
    double front_slip_ratio = 0.0;  // mean |ratio| of the front tyres
    double front_combined_slip = 0.0;
    double body_slip = 0.0;  // |sideways against forwards velocity|, radians
    double yaw_rate = 0.0;
    double deceleration_g = 0.0;
    double steer = 0.0;  // |steering byte|
};

double mean_magnitude(const std::optional<float>& left, const std::optional<float>& right)
{
    return (frame_magnitude(left) + frame_magnitude(right)) / 2.0;
}

RiskReadings read_risk_inputs(const TelemetryFrame& frame, double pedal)
{
    const double forward_speed = std::max(frame_magnitude(frame.velocity_z), 0.1);
    return {
        .pedal_percent = pedal,
        .speed_kmh = frame_value(frame.speed),
        .front_slip_angle = mean_magnitude(frame.tire_slip_angle_fl, frame.tire_slip_angle_fr),
        .rear_slip_angle = mean_magnitude(frame.tire_slip_angle_rl, frame.tire_slip_angle_rr),
        .front_slip_ratio = mean_magnitude(frame.tire_slip_ratio_fl, frame.tire_slip_ratio_fr),
        .front_combined_slip = mean_magnitude(frame.tire_combined_slip_fl, frame.tire_combined_slip_fr),
        .body_slip = std::abs(std::atan2(frame_value(frame.velocity_x), forward_speed)),
        .yaw_rate = frame_magnitude(frame.angular_velocity_y),
        .deceleration_g = std::max(0.0, acceleration_in_g(-frame_value(frame.accel_z))),
        .steer = frame_magnitude(frame.steer),
    };
}

// The front tyres already at their grip limit while the car decelerates at
// speed.
double dynamic_limit_level(const RiskReadings& in)
{
    const double slip = std::max(smoothstep(0.06, 0.34, in.front_slip_ratio),
                                 0.85 * smoothstep(0.18, 0.74, in.front_combined_slip));
    const double deceleration = std::max(smoothstep(0.03, 0.55, in.deceleration_g), 0.35);
    return std::clamp(slip * deceleration * smoothstep(8.0, 20.0, in.speed_kmh), 0.0, 1.0);
}

// 1 while the car is composed, towards 0 as the rear slides, the body slips
// sideways or the car rotates fast.
double instability_cut(const RiskReadings& in)
{
    return (1.0 - smoothstep(1.75, 3.1, in.rear_slip_angle)) * (1.0 - smoothstep(0.85, 1.45, in.body_slip))
        * (1.0 - smoothstep(3.2, 5.2, in.yaw_rate));
}

}  // namespace

double predictive_brake_risk(const TelemetryFrame& frame, double pedal_percent)
{
    const RiskReadings in = read_risk_inputs(frame, pedal_percent);
    const double brake_gate = smoothstep(4.0, 42.0, in.pedal_percent);
    const double front_angle_risk = smoothstep(0.35, 1.2, in.front_slip_angle);
    const double deceleration_risk = smoothstep(0.18, 0.85, in.deceleration_g);
    const double steering_load = smoothstep(30.0, 110.0, in.steer);
    const double risk = std::max({dynamic_limit_level(in),
                                  front_angle_risk * std::max(brake_gate, 0.55 * steering_load),
                                  0.65 * deceleration_risk * brake_gate});
    return clamp_finite(risk * std::max(0.2, instability_cut(in)), 0.0, 1.0);
}

}  // namespace orv
