/*
 * Turns one telemetry frame into plain doubles for the drift rules. Every numeric field passes
 * through one filter that replaces absent and non-finite values with 0, and only then is it scaled
 * or stripped of its sign. Nothing is remembered between frames.
 */
#include "engines/drift/drift_frame_readings.h"

#include "common/telemetry_scales.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double STEER_FULL_LOCK = 127.0;

double field_or_zero(const std::optional<float>& field)
{
    // Presence is tested first, because reading an empty optional is undefined.
    return field && std::isfinite(*field) ? static_cast<double>(*field) : 0.0;
}

double drift_pedal_fraction(const std::optional<float>& pedal_byte)
{
    // A byte of 51 gives 0.2; the clamp holds out-of-range input, so 300 still gives 1.
    return std::clamp(field_or_zero(pedal_byte) / PEDAL_BYTE_MAX, 0.0, 1.0);
}

WheelValues wheel_values(const std::optional<float>& front_left, const std::optional<float>& front_right,
    const std::optional<float>& rear_left, const std::optional<float>& rear_right)
{
    return {
        .front_left = field_or_zero(front_left),
        .front_right = field_or_zero(front_right),
        .rear_left = field_or_zero(rear_left),
        .rear_right = field_or_zero(rear_right),
    };
}

}  // namespace

DriftFrameReadings read_drift_frame(const TelemetryFrame& frame)
{
    // The initialisers must keep the order in which the struct declares its members. Lateral g,
    // yaw rate and steer lose their direction here: an accel_x of -19.6133 reads as 2 g. Steer is
    // scaled but not clamped, so -128 gives slightly more than 1.
    return {
        .speed_kmh = field_or_zero(frame.speed),
        .slip_angle = wheel_values(frame.tire_slip_angle_fl, frame.tire_slip_angle_fr, frame.tire_slip_angle_rl,
            frame.tire_slip_angle_rr),
        .combined_slip = wheel_values(frame.tire_combined_slip_fl, frame.tire_combined_slip_fr,
            frame.tire_combined_slip_rl, frame.tire_combined_slip_rr),
        .slip_ratio = wheel_values(frame.tire_slip_ratio_fl, frame.tire_slip_ratio_fr, frame.tire_slip_ratio_rl,
            frame.tire_slip_ratio_rr),
        .wheel_rotation = wheel_values(frame.wheel_rotation_speed_fl, frame.wheel_rotation_speed_fr,
            frame.wheel_rotation_speed_rl, frame.wheel_rotation_speed_rr),
        .throttle = drift_pedal_fraction(frame.throttle),
        .brake = drift_pedal_fraction(frame.brake),
        .lateral_g = std::abs(field_or_zero(frame.accel_x)) / STANDARD_GRAVITY,
        .yaw_rate = std::abs(field_or_zero(frame.angular_velocity_y)),
        .steer = std::abs(field_or_zero(frame.steer)) / STEER_FULL_LOCK,
        .front_wheel_drive = frame.drive_train.has_value() && *frame.drive_train == 0,
    };
}

}  // namespace orv
