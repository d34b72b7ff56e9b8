#pragma once

#include "telemetry/telemetry_frame.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace orv {

// Every telemetry field of `TelemetryFrame` as (value type, frame field name),
// in the frame's order. One list drives the `last_` members, their copy from a
// frame and their lookup by name, so the three can never drift apart.
#define ORV_TELEMETRY_LAST_FIELDS(X) \
    X(bool, is_race_on) \
    X(std::int64_t, timestamp_ms) \
    X(float, max_rpm) \
    X(float, idle_rpm) \
    X(float, accel_x) \
    X(float, accel_y) \
    X(float, accel_z) \
    X(float, velocity_x) \
    X(float, velocity_y) \
    X(float, velocity_z) \
    X(float, angular_velocity_x) \
    X(float, angular_velocity_y) \
    X(float, angular_velocity_z) \
    X(float, yaw) \
    X(float, pitch) \
    X(float, roll) \
    X(float, norm_suspension_travel_fl) \
    X(float, norm_suspension_travel_fr) \
    X(float, norm_suspension_travel_rl) \
    X(float, norm_suspension_travel_rr) \
    X(float, wheel_rotation_speed_fl) \
    X(float, wheel_rotation_speed_fr) \
    X(float, wheel_rotation_speed_rl) \
    X(float, wheel_rotation_speed_rr) \
    X(float, speed) \
    X(float, rpm) \
    X(std::int64_t, gear) \
    X(float, throttle) \
    X(float, brake) \
    X(float, clutch) \
    X(float, handbrake) \
    X(float, steer) \
    X(std::int64_t, wheel_on_rumble_strip_fl) \
    X(std::int64_t, wheel_on_rumble_strip_fr) \
    X(std::int64_t, wheel_on_rumble_strip_rl) \
    X(std::int64_t, wheel_on_rumble_strip_rr) \
    X(TelemetryNumber, wheel_in_puddle_fl) \
    X(TelemetryNumber, wheel_in_puddle_fr) \
    X(TelemetryNumber, wheel_in_puddle_rl) \
    X(TelemetryNumber, wheel_in_puddle_rr) \
    X(float, surface_rumble_fl) \
    X(float, surface_rumble_fr) \
    X(float, surface_rumble_rl) \
    X(float, surface_rumble_rr) \
    X(float, tire_slip_ratio_fl) \
    X(float, tire_slip_ratio_fr) \
    X(float, tire_slip_ratio_rl) \
    X(float, tire_slip_ratio_rr) \
    X(float, tire_slip_angle_fl) \
    X(float, tire_slip_angle_fr) \
    X(float, tire_slip_angle_rl) \
    X(float, tire_slip_angle_rr) \
    X(float, tire_combined_slip_fl) \
    X(float, tire_combined_slip_fr) \
    X(float, tire_combined_slip_rl) \
    X(float, tire_combined_slip_rr) \
    X(float, suspension_travel_meters_fl) \
    X(float, suspension_travel_meters_fr) \
    X(float, suspension_travel_meters_rl) \
    X(float, suspension_travel_meters_rr) \
    X(float, tire_temp_fl) \
    X(float, tire_temp_fr) \
    X(float, tire_temp_rl) \
    X(float, tire_temp_rr) \
    X(float, boost) \
    X(float, power) \
    X(float, torque) \
    X(float, smashable_vel_diff) \
    X(float, smashable_mass) \
    X(std::int64_t, car_ordinal) \
    X(std::int64_t, car_class) \
    X(std::int64_t, car_performance_index) \
    X(std::int64_t, drive_train) \
    X(std::int64_t, num_cylinders) \
    X(std::int64_t, car_group) \
    X(float, position_x) \
    X(float, position_y) \
    X(float, position_z) \
    X(float, fuel) \
    X(float, distance_traveled) \
    X(float, best_lap) \
    X(float, last_lap) \
    X(float, current_lap) \
    X(float, current_race_time) \
    X(std::int64_t, lap_number) \
    X(std::int64_t, race_position) \
    X(std::int64_t, normalized_driving_line) \
    X(std::int64_t, normalized_ai_brake_difference) \
    X(float, tire_wear_fl) \
    X(float, tire_wear_fr) \
    X(float, tire_wear_rl) \
    X(float, tire_wear_rr) \
    X(std::int64_t, track_ordinal) \
    X(float, drift)

// The latest value of every telemetry field, named `last_` + the frame field's
// name; absent until a frame carried the field.
struct TelemetryLastFields {
#define ORV_DECLARE_LAST_FIELD(type, name) std::optional<type> last_##name;
    ORV_TELEMETRY_LAST_FIELDS(ORV_DECLARE_LAST_FIELD)
#undef ORV_DECLARE_LAST_FIELD

    // Overwrites every field with the frame's value, absent values included,
    // so nothing survives from an earlier frame.
    void copy_last_fields_from(const TelemetryFrame& frame);

    friend bool operator==(const TelemetryLastFields&, const TelemetryLastFields&) = default;
};

using LastBoolMember = std::optional<bool> TelemetryLastFields::*;
using LastIntMember = std::optional<std::int64_t> TelemetryLastFields::*;
using LastFloatMember = std::optional<float> TelemetryLastFields::*;
using LastNumberMember = std::optional<TelemetryNumber> TelemetryLastFields::*;
using LastFieldMember = std::variant<LastBoolMember, LastIntMember, LastFloatMember, LastNumberMember>;

// A `last_` field as a number: booleans as 1 or 0, absent as nullopt.
std::optional<double> last_field_number(const TelemetryLastFields& fields, LastFieldMember member);

struct LastFieldDescriptor {
    std::string_view frame_field_name;  // without the `last_` prefix
    LastFieldMember member;
};

// Every `last_` field, in the frame's order.
std::span<const LastFieldDescriptor> telemetry_last_fields();

}  // namespace orv
