#pragma once

#include "common/game_mode.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace orv {

// The puddle depth is a signed 32-bit integer in Horizon datagrams and a float
// in Motorsport datagrams; the frame keeps whichever the game sent.
using TelemetryNumber = std::variant<std::int64_t, float>;

double telemetry_number_as_double(const TelemetryNumber& number);

// One parsed telemetry datagram. Every telemetry field is optional: an absent
// field holds no value, which is distinct from 0. Treated as immutable once
// built: consumers receive it by const reference.
struct TelemetryFrame {
    GameMode game_mode = GameMode::HORIZON;
    std::string parser_name;
    std::int64_t packet_size = 0;
    bool parsed = false;

    std::optional<bool> is_race_on;
    std::optional<std::int64_t> timestamp_ms;
    std::optional<float> max_rpm;
    std::optional<float> idle_rpm;
    std::optional<float> accel_x;
    std::optional<float> accel_y;
    std::optional<float> accel_z;
    std::optional<float> velocity_x;
    std::optional<float> velocity_y;
    std::optional<float> velocity_z;
    std::optional<float> angular_velocity_x;
    std::optional<float> angular_velocity_y;
    std::optional<float> angular_velocity_z;
    std::optional<float> yaw;
    std::optional<float> pitch;
    std::optional<float> roll;
    std::optional<float> norm_suspension_travel_fl;
    std::optional<float> norm_suspension_travel_fr;
    std::optional<float> norm_suspension_travel_rl;
    std::optional<float> norm_suspension_travel_rr;
    std::optional<float> wheel_rotation_speed_fl;
    std::optional<float> wheel_rotation_speed_fr;
    std::optional<float> wheel_rotation_speed_rl;
    std::optional<float> wheel_rotation_speed_rr;
    std::optional<float> speed;  // km/h
    std::optional<float> rpm;
    std::optional<std::int64_t> gear;
    std::optional<float> throttle;  // pedal byte 0..255, not scaled
    std::optional<float> brake;
    std::optional<float> clutch;
    std::optional<float> handbrake;
    std::optional<float> steer;  // signed byte -128..127
    std::optional<std::int64_t> wheel_on_rumble_strip_fl;
    std::optional<std::int64_t> wheel_on_rumble_strip_fr;
    std::optional<std::int64_t> wheel_on_rumble_strip_rl;
    std::optional<std::int64_t> wheel_on_rumble_strip_rr;
    std::optional<TelemetryNumber> wheel_in_puddle_fl;
    std::optional<TelemetryNumber> wheel_in_puddle_fr;
    std::optional<TelemetryNumber> wheel_in_puddle_rl;
    std::optional<TelemetryNumber> wheel_in_puddle_rr;
    std::optional<float> surface_rumble_fl;
    std::optional<float> surface_rumble_fr;
    std::optional<float> surface_rumble_rl;
    std::optional<float> surface_rumble_rr;
    std::optional<float> tire_slip_ratio_fl;
    std::optional<float> tire_slip_ratio_fr;
    std::optional<float> tire_slip_ratio_rl;
    std::optional<float> tire_slip_ratio_rr;
    std::optional<float> tire_slip_angle_fl;
    std::optional<float> tire_slip_angle_fr;
    std::optional<float> tire_slip_angle_rl;
    std::optional<float> tire_slip_angle_rr;
    std::optional<float> tire_combined_slip_fl;
    std::optional<float> tire_combined_slip_fr;
    std::optional<float> tire_combined_slip_rl;
    std::optional<float> tire_combined_slip_rr;
    std::optional<float> suspension_travel_meters_fl;
    std::optional<float> suspension_travel_meters_fr;
    std::optional<float> suspension_travel_meters_rl;
    std::optional<float> suspension_travel_meters_rr;
    std::optional<float> tire_temp_fl;
    std::optional<float> tire_temp_fr;
    std::optional<float> tire_temp_rl;
    std::optional<float> tire_temp_rr;
    std::optional<float> boost;
    std::optional<float> power;
    std::optional<float> torque;
    std::optional<float> smashable_vel_diff;
    std::optional<float> smashable_mass;
    std::optional<std::int64_t> car_ordinal;
    std::optional<std::int64_t> car_class;
    std::optional<std::int64_t> car_performance_index;
    std::optional<std::int64_t> drive_train;
    std::optional<std::int64_t> num_cylinders;
    std::optional<std::int64_t> car_group;
    std::optional<float> position_x;
    std::optional<float> position_y;
    std::optional<float> position_z;
    std::optional<float> fuel;
    std::optional<float> distance_traveled;
    std::optional<float> best_lap;
    std::optional<float> last_lap;
    std::optional<float> current_lap;
    std::optional<float> current_race_time;
    std::optional<std::int64_t> lap_number;
    std::optional<std::int64_t> race_position;
    std::optional<std::int64_t> normalized_driving_line;
    std::optional<std::int64_t> normalized_ai_brake_difference;
    std::optional<float> tire_wear_fl;
    std::optional<float> tire_wear_fr;
    std::optional<float> tire_wear_rl;
    std::optional<float> tire_wear_rr;
    std::optional<std::int64_t> track_ordinal;
    std::optional<float> drift;  // no layout fills it

    std::string source_note;
};

// Field descriptors, so that tools and the telemetry state can walk every
// telemetry field by its name without repeating the list.
using TelemetryBoolMember = std::optional<bool> TelemetryFrame::*;
using TelemetryIntMember = std::optional<std::int64_t> TelemetryFrame::*;
using TelemetryFloatMember = std::optional<float> TelemetryFrame::*;
using TelemetryNumberMember = std::optional<TelemetryNumber> TelemetryFrame::*;

struct TelemetryFieldDescriptor {
    std::string_view name;
    std::variant<TelemetryBoolMember, TelemetryIntMember, TelemetryFloatMember, TelemetryNumberMember> member;
};

// Every optional telemetry field, in the frame's order (`is_race_on` to `drift`).
std::span<const TelemetryFieldDescriptor> telemetry_frame_fields();

// A field's value as a double, or nullopt when absent; unknown names give nullopt.
std::optional<double> telemetry_field_value(const TelemetryFrame& frame, std::string_view name);

}  // namespace orv
