#pragma once

#include "output/output_event_payload.h"
#include "settings_model/detail_value.h"

#include <cstdint>

namespace orv {

// Builders of the haptic events. Each takes its raw values in a parameter
// record meant for designated initializers (fields in wire order, defaults as
// the output server expects them) and owns the event's keys, their order and
// their limits. Fields marked "required" have no meaningful default: every
// caller sets them. Detail maps are borrowed, never copied; a null map reads
// as empty. Haptic events carry no timestamp.

struct HapticLowBoostParams {
    double gain = 0.0;  // required; 0..10
};
// HAPTIC_LOW_BOOST|gain
OutputEventPayload haptic_low_boost(const HapticLowBoostParams& params);

struct HapticTestParams {
    double hz = 80.0;  // 20..200
    double amp = 40.0;  // 0..100
    double duration_ms = 1500.0;  // rounded, 40..5000
};
// HAPTIC_TEST|hz|amp|durationMs
OutputEventPayload haptic_test(const HapticTestParams& params);

struct GearShiftParams {
    std::int64_t direction = 1;  // gear change; sent as its sign (0 counts as up)
    double rpm_ratio = 0.6;  // 0..1
    double throttle = 0.6;  // 0..1
    double torque = 0.5;  // 0..1
    double performance_index = 700.0;  // rounded, 0..9999
    double max_rpm = 8000.0;  // >= 0
    // The three layers' details: volume, balance, punch, length, tail, tone.
    const DetailsMap* core = nullptr;
    const DetailsMap* high_hz = nullptr;
    const DetailsMap* particles = nullptr;
};
// GEAR_SHIFT|dir|rpmRatio|throttle|torque|pi|maxRpm, the three layer volumes,
// the three layers' left/right shares, then punch/length/tail/tone per layer.
OutputEventPayload gear_shift(const GearShiftParams& params);

struct RevLimitParams {
    double rpm = 0.0;  // required; >= 0
    double max_rpm = 0.0;  // required; >= 0
    double idle_rpm = 800.0;  // >= 0
    double volume = 10.0;  // 0..10
    double left = 1.0;  // 0..1
    double right = 1.0;  // 0..1
    // rpm_position, fade_range, tone, pulse_rate, punch, vehicle_rpm_scaling
    const DetailsMap* details = nullptr;
    double strength_scale = 1.0;  // 0..1.2
    std::int64_t observed_max_gear = 0;  // 0..20
    std::int64_t is_max_gear = 0;  // 0..1
    std::int64_t rise_kind = 0;  // 0..2
    double rpm_rise_per_s = 0.0;  // >= 0
};
OutputEventPayload rev_limit(const RevLimitParams& params);

struct RumbleKerbsParams {
    double front_left = 0.0;  // required; 0..1, sent as fl
    double front_right = 0.0;  // required; 0..1, sent as fr
    double hz = 24.0;  // 1..160
    double speed = 0.0;  // >= 0
    const DetailsMap* details = nullptr;  // bump_sharpness
    double volume = 10.0;  // 0..10
};
OutputEventPayload rumble_kerbs(const RumbleKerbsParams& params);

struct TireLimitLoadParams {
    double left = 0.0;  // required; 0..1
    double right = 0.0;  // required; 0..1
    double left_hz = 35.0;  // 1..160
    double right_hz = 35.0;  // 1..160
    double volume = 10.0;  // 0..10
};
OutputEventPayload tire_limit_load(const TireLimitLoadParams& params);

struct WheelspinBuzzParams {
    double left = 0.0;  // required; 0..1
    double right = 0.0;  // required; 0..1
    double hz = 70.0;  // 20..160
    double noise_range = 0.0;  // 0..30
    double volume = 10.0;  // 0..10
};
OutputEventPayload wheelspin_buzz(const WheelspinBuzzParams& params);

struct AccelGPunchHapticParams {
    double left = 0.0;  // required; 0..1
    double right = 0.0;  // required; 0..1
    double hz = 62.0;  // 1..160
    double volume = 10.0;  // 0..10
};
OutputEventPayload accel_g_punch_haptic(const AccelGPunchHapticParams& params);

struct RoadBumpsParams {
    double left = 0.0;  // required; 0..1
    double right = 0.0;  // required; 0..1
    double hz = 65.0;  // 1..160
    double volume = 10.0;  // 0..10
};
OutputEventPayload road_bumps(const RoadBumpsParams& params);

struct ImpactParams {
    double power = 0.0;  // required; 0..1
    double speed_drop = 0.0;  // this and the next four: >= 0
    double accel_g = 0.0;
    double slip = 0.0;
    double mass = 0.0;
    double smash_vel_diff = 0.0;
    double punch = 5.0;  // 0..10
    double length = 5.0;  // 0..10
    double low_hz = 44.0;  // 1..120
    double high_hz = 78.0;  // 1..160
    double volume = 10.0;  // 0..10
};
OutputEventPayload impact(const ImpactParams& params);

struct ImpactSideParams {
    double power = 0.0;  // required; 0..1
    double dvel = 0.0;  // this and the next eight: >= 0 (magnitudes)
    double accel_x = 0.0;
    double accel_z = 0.0;
    double accel_x_delta = 0.0;
    double accel_y_delta = 0.0;
    double accel_z_delta = 0.0;
    double angular_y_delta = 0.0;
    double angular_y = 0.0;
    double recent_steer = 0.0;
    double scrape = 5.0;  // 0..10
    double length = 5.0;  // 0..10
    double volume = 10.0;  // 0..10
};
OutputEventPayload impact_side(const ImpactSideParams& params);

struct ImpactSmashableParams {
    double power = 0.0;  // required; 0..1
    double mass = 0.0;  // this and the next two: >= 0
    double smash_vel_diff = 0.0;
    double speed = 0.0;
    double punch = 5.0;  // 0..10
    double rattle = 5.0;  // 0..10
    double length = 5.0;  // 0..10
    double light_hz = 115.0;  // 1..160
    double heavy_hz = 58.0;  // 1..160
    double volume = 10.0;  // 0..10
};
OutputEventPayload impact_smashable(const ImpactSmashableParams& params);

}  // namespace orv
