#include "engines/haptic/tire_limit_load.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "output/haptic_event_builders.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace orv {

namespace {

constexpr double KMH_PER_METRE_PER_SECOND = 3.6;
// Below this forward speed (m/s) the body slip angle is measured against it
// instead, so that a car standing still does not read as sideways.
constexpr double MIN_FORWARD_SPEED_FOR_BODY_SLIP = 0.1;
constexpr double LATERAL_SMOOTHING = 0.4;
constexpr double LONGITUDINAL_SMOOTHING = 0.45;
// The corner load leans on the side's own tyre more than on the axle.
constexpr double AXLE_SHARE = 0.4;
constexpr double SIDE_SHARE = 0.6;
constexpr double BRAKE_LOAD_BOOST = 1.3;
constexpr double TARGET_EXPONENT = 0.85;
// A falling level keeps 0.38 of itself per frame.
constexpr double RELEASE_RATE = 0.62;

struct TireLimitDetails {
    double entry_threshold = 40.0;  // percent of the raw load below which nothing is felt
    double attack = 5.0;
};

TireLimitDetails read_tire_limit_details(const DetailsMap* details)
{
    return {
        .entry_threshold = read_detail(details, "entry_threshold", 40.0),
        .attack = read_detail(details, "attack", 5.0),
    };
}

// Absolute slip readings of one tyre.
struct WheelSlip {
    double angle = 0.0;
    double combined = 0.0;
};

double magnitude(const std::optional<float>& field)
{
    return std::abs(frame_number(field));
}

double mean(double first, double second)
{
    return (first + second) / 2.0;
}

// Rises into the grip limit between the first two edges and falls off past
// it between the last two.
double limit_window(double rise_start, double rise_end, double fall_start, double fall_end, double x)
{
    return smoothstep(rise_start, rise_end, x) * (1.0 - smoothstep(fall_start, fall_end, x));
}

// What the frame says about the whole car, shared by both sides.
struct CarLimits {
    WheelSlip front_left;
    WheelSlip front_right;
    double speed_gate = 0.0;
    double lateral_g = 0.0;  // |smoothed lateral g|
    double longitudinal_load = 1.0;  // weight moved onto the front axle
    double straight_brake_gate = 0.0;
    double straight_brake_limit_window = 0.0;
    double past_limit_cut = 1.0;  // 0 once the car slides or spins
    double global_limit = 0.0;
};

void smooth_accelerations(const TelemetryFrame& frame, TireLimitState& state)
{
    const double gx = -acceleration_in_g(frame_number(frame.accel_x));
    const double gz = acceleration_in_g(frame_number(frame.accel_z));
    state.gx_smooth += (gx - state.gx_smooth) * LATERAL_SMOOTHING;
    state.gz_smooth += (gz - state.gz_smooth) * LONGITUDINAL_SMOOTHING;
}

double body_slip_angle(const TelemetryFrame& frame)
{
    const double forward = std::max(magnitude(frame.velocity_z), MIN_FORWARD_SPEED_FOR_BODY_SLIP);
    return std::abs(std::atan2(frame_number(frame.velocity_x), forward));
}

// Product of the cuts that silence the effect once the rear steps out, the
// body is sideways or the car spins: past the limit there is nothing to feel.
double past_limit_cut(const TelemetryFrame& frame)
{
    const double rear_angle = mean(magnitude(frame.tire_slip_angle_rl), magnitude(frame.tire_slip_angle_rr));
    const double rear_combined = mean(magnitude(frame.tire_combined_slip_rl), magnitude(frame.tire_combined_slip_rr));
    const double yaw_rate = magnitude(frame.angular_velocity_y);
    return (1.0 - smoothstep(1.55, 3.05, rear_angle)) * (1.0 - smoothstep(2.25, 3.8, rear_combined)) *
           (1.0 - smoothstep(0.75, 1.35, body_slip_angle(frame))) * (1.0 - smoothstep(3.0, 4.8, yaw_rate));
}

double straight_brake_limit_window(const TelemetryFrame& frame, double front_combined)
{
    const double front_slip_ratio =
        mean(magnitude(frame.tire_slip_ratio_fl), magnitude(frame.tire_slip_ratio_fr));
    const double ratio_window = limit_window(0.06, 0.32, 1.45, 2.55, front_slip_ratio);
    const double combined_window = limit_window(0.18, 0.7, 2.65, 3.95, front_combined);
    return std::max(ratio_window, 0.7 * combined_window);
}

CarLimits car_limits(const TelemetryFrame& frame, const TireLimitState& state)
{
    CarLimits car;
    car.front_left = {magnitude(frame.tire_slip_angle_fl), magnitude(frame.tire_combined_slip_fl)};
    car.front_right = {magnitude(frame.tire_slip_angle_fr), magnitude(frame.tire_combined_slip_fr)};
    const double front_angle = mean(car.front_left.angle, car.front_right.angle);
    const double front_combined = mean(car.front_left.combined, car.front_right.combined);
    car.speed_gate = smoothstep(7.0, 14.0, frame_number(frame.speed) / KMH_PER_METRE_PER_SECOND);

    car.lateral_g = std::abs(state.gx_smooth);
    const double deceleration_load = smoothstep(0.03, 1.0, -state.gz_smooth);
    const double acceleration_unload = smoothstep(0.03, 0.3, state.gz_smooth);
    car.longitudinal_load = std::clamp(1.0 + 0.4 * deceleration_load - 0.45 * acceleration_unload, 0.45, 1.4);
    const double acceleration_suppression = std::clamp(1.0 - 0.9 * acceleration_unload, 0.15, 1.0);
    car.straight_brake_gate = deceleration_load;
    const double load_intent_gate = std::max(smoothstep(0.04, 1.2, car.lateral_g), car.straight_brake_gate);

    car.straight_brake_limit_window = straight_brake_limit_window(frame, front_combined);
    car.past_limit_cut = past_limit_cut(frame);
    car.global_limit = limit_window(0.75, 1.45, 2.55, 3.9, front_angle) *
                       limit_window(0.25, 0.85, 2.65, 3.95, front_combined) * car.speed_gate * load_intent_gate *
                       car.past_limit_cut * acceleration_suppression;
    return car;
}

// The raw load (0..1) of one side from its own front tyre. `side_lateral_g`
// is positive when the corner loads this side.
double side_raw_load(const CarLimits& car, const WheelSlip& wheel, double side_lateral_g)
{
    const double lateral_side = smoothstep(0.04, 1.2, side_lateral_g);
    // Braking in a corner loads the outside tyre more.
    const double brake_bias = 0.3 * smoothstep(0.06, 1.0, car.lateral_g);
    const double brake_share = side_lateral_g >= 0.0 ? 0.5 + brake_bias : 0.5 - brake_bias;
    const double brake_side_load = car.straight_brake_gate * brake_share * BRAKE_LOAD_BOOST;
    const double side_load_blend = 0.08 + 0.92 * std::max(lateral_side, brake_side_load);

    const double side_limit = limit_window(0.65, 1.4, 2.45, 3.6, wheel.angle) *
                              limit_window(0.25, 0.85, 2.65, 3.95, wheel.combined) * car.speed_gate *
                              std::max(lateral_side, car.straight_brake_gate) * car.past_limit_cut;
    const double corner_raw = (AXLE_SHARE * car.global_limit + SIDE_SHARE * side_limit) * side_load_blend;
    const double straight_brake_raw = car.straight_brake_gate * car.straight_brake_limit_window * brake_share *
                                      car.speed_gate * car.past_limit_cut * BRAKE_LOAD_BOOST;
    return std::clamp(std::max(corner_raw, straight_brake_raw) * car.longitudinal_load, 0.0, 1.0);
}

// Loads below the entry threshold are not felt; the rest is stretched back
// over the full range so that the limit itself still reaches 1.
double target_from_raw(double raw, double entry_threshold_percent)
{
    const double entry = entry_threshold_percent / 100.0;
    if (entry > 0.0) {
        raw = std::max(0.0, (raw - entry) / std::max(1.0 - entry, 0.001));
    }
    return std::pow(raw, TARGET_EXPONENT);
}

// 0.18 at attack 0, 0.42 at 5, 0.70 at 10.
double load_attack_rate(double attack)
{
    if (attack <= 5.0) {
        return 0.18 + 0.24 * (attack / 5.0);
    }
    return 0.42 + 0.28 * ((attack - 5.0) / 5.0);
}

double next_load_level(double previous, double target, double attack)
{
    const double rate = target > previous ? load_attack_rate(attack) : RELEASE_RATE;
    // clamp_finite: an absurd attack detail may overflow the step.
    return clamp_finite(previous + (target - previous) * rate, 0.0, 1.0);
}

void release_if_active(TireLimitState& state, HapticEventSink& out)
{
    const bool was_active = state.active;
    state = {};
    if (was_active) {
        out.emit(tire_limit_load({.left = 0.0, .right = 0.0, .volume = 0.0}));
    }
}

}  // namespace

double tire_limit_pitch(const DetailsMap* details, double level)
{
    const double entry_threshold = read_detail(details, "entry_threshold", 40.0);
    const double full_load_point = read_detail(details, "full_load_point", 40.0);
    const double low_load_hz = read_detail(details, "low_load_hz", 40.0);
    const double high_load_hz = read_detail(details, "high_load_hz", 15.0);
    const double load_percent = clamp_finite(level * 100.0, 0.0, 100.0);
    const double loaded_point = std::max(entry_threshold + 1.0, full_load_point);
    // std::lerp is low + (high - low) * mix, except that pitches of opposite
    // sign are blended without forming their difference, which an absurd
    // pair of details could overflow into a NaN.
    return std::lerp(low_load_hz, high_load_hz, smoothstep(loaded_point, 100.0, load_percent));
}

void append_tire_limit_load_events(const HapticEffectContext& context, TireLimitState& state, HapticEventSink& out)
{
    const EffectSetting* setting = context.effect(TIRE_LIMIT_LOAD);
    if (!effect_enabled(setting)) {
        release_if_active(state, out);
        return;
    }
    const DetailsMap* details = effect_details(setting);
    const TireLimitDetails tuning = read_tire_limit_details(details);

    smooth_accelerations(context.frame, state);
    const CarLimits car = car_limits(context.frame, state);
    const double left_target =
        target_from_raw(side_raw_load(car, car.front_left, -state.gx_smooth), tuning.entry_threshold);
    const double right_target =
        target_from_raw(side_raw_load(car, car.front_right, state.gx_smooth), tuning.entry_threshold);
    state.left_level = next_load_level(state.left_level, left_target, tuning.attack);
    state.right_level = next_load_level(state.right_level, right_target, tuning.attack);

    const double severity = std::max(state.left_level, state.right_level);
    if (severity == 0.0 && !state.active) {
        return;
    }
    state.active = severity > 0.0;
    state.left_freq_prev = tire_limit_pitch(details, state.left_level);
    state.right_freq_prev = tire_limit_pitch(details, state.right_level);
    out.emit(tire_limit_load({
        .left = state.left_level,
        .right = state.right_level,
        .left_hz = state.left_freq_prev,
        .right_hz = state.right_freq_prev,
        .volume = state.active ? effect_strength(setting) : 0.0,
    }));
}

}  // namespace orv
