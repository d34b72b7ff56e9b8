/*
 * Builds synthetic telemetry in which each frame depends on nothing but its index, so the same
 * index gives the same frame in every run. The index becomes seconds for the smooth signals, and
 * is used directly, by remainder, for events lasting a whole number of frames. A sequence is
 * simply the frames from index 0 upwards, so whoever plays it back should move its clock by
 * FRAME_PERIOD_SECONDS per frame.
 */
#include "driving_frames.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace orv::bench {

// A lap-like drive: the gears climb and fall, the revs sweep each gear, the
// front wheels touch kerbs now and then, the suspension and the slips move,
// and a hard stop comes every few seconds, so that every effect has work.
TelemetryFrame driving_frame(std::size_t index)
{
    const double t = static_cast<double>(index) * FRAME_PERIOD_SECONDS;
    // Climbs from 0 to just under 1 every 3 seconds, the same 180 frames that one gear lasts.
    // Index 270 is 4.5 s, so the sweep is 0.5, the gear is 2 and the revs are 5000.
    const double sweep = std::fmod(t, 3.0) / 3.0;
    TelemetryFrame frame;
    frame.parsed = true;
    frame.is_race_on = true;
    // Integer division holds each gear for 180 frames. After sixth, at index 1080, it drops back
    // to first.
    frame.gear = 1 + static_cast<std::int64_t>(index / 180 % 6);
    frame.rpm = static_cast<float>(2000.0 + 6000.0 * sweep);
    frame.max_rpm = 8500.0f;
    frame.idle_rpm = 850.0f;
    frame.speed = static_cast<float>(40.0 + 160.0 * (0.5 + 0.5 * std::sin(t * 0.3)));
    frame.throttle = static_cast<float>(255.0 * (0.5 + 0.5 * std::sin(t * 1.7)));
    // Full stops last 30 of every 400 frames. accel_z tests the same condition, so pedal and
    // deceleration stay in step; change both together.
    frame.brake = static_cast<float>(index % 400 < 30 ? 200.0 : 0.0);
    frame.steer = static_cast<float>(60.0 * std::sin(t * 0.9));
    frame.torque = static_cast<float>(300.0 + 200.0 * std::cos(t));
    frame.accel_x = static_cast<float>(12.0 * std::sin(t * 0.9));
    frame.accel_y = static_cast<float>(2.0 * std::sin(t * 13.0));
    frame.accel_z = static_cast<float>(index % 400 < 30 ? -40.0 : 4.0 * std::cos(t * 0.5));
    frame.velocity_x = static_cast<float>(2.0 * std::sin(t * 0.9));
    frame.velocity_y = 0.0f;
    // Turns km/h into m/s, so 180 becomes 50. The speed is an optional and has to be set before
    // this line.
    frame.velocity_z = static_cast<float>(frame.speed.value() / 3.6);
    frame.angular_velocity_y = static_cast<float>(0.6 * std::sin(t * 0.9));
    frame.norm_suspension_travel_fl = static_cast<float>(0.5 + 0.3 * std::sin(t * 11.0));
    frame.norm_suspension_travel_fr = static_cast<float>(0.5 + 0.3 * std::sin(t * 9.0));
    const bool on_kerb = index % 240 < 40;
    frame.wheel_on_rumble_strip_fl = on_kerb ? 1 : 0;
    frame.wheel_on_rumble_strip_fr = 0;
    frame.surface_rumble_fl = on_kerb ? 0.22f : 0.0f;
    frame.surface_rumble_fr = 0.0f;
    for (std::optional<float>* slip : {&frame.tire_slip_ratio_fl, &frame.tire_slip_ratio_fr,
                                       &frame.tire_slip_ratio_rl, &frame.tire_slip_ratio_rr}) {
        *slip = static_cast<float>(1.2 + std::sin(t * 2.3));
    }
    for (std::optional<float>* angle : {&frame.tire_slip_angle_fl, &frame.tire_slip_angle_fr,
                                        &frame.tire_slip_angle_rl, &frame.tire_slip_angle_rr}) {
        *angle = static_cast<float>(1.5 + std::sin(t * 0.9));
    }
    for (std::optional<float>* combined : {&frame.tire_combined_slip_fl, &frame.tire_combined_slip_fr,
                                           &frame.tire_combined_slip_rl, &frame.tire_combined_slip_rr}) {
        *combined = static_cast<float>(1.4 + std::sin(t * 1.1));
    }
    // A single-frame hit at index 0, 700, 1400 and so on.
    frame.smashable_vel_diff = index % 700 == 0 ? 0.1f : 0.0f;
    frame.smashable_mass = 40.0f;
    frame.car_ordinal = 1234;
    frame.car_class = 2;
    frame.car_performance_index = 750;
    frame.drive_train = 1;
    return frame;
}

std::vector<TelemetryFrame> driving_frames(std::size_t count)
{
    std::vector<TelemetryFrame> frames;
    frames.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        frames.push_back(driving_frame(index));
    }
    return frames;
}

}  // namespace orv::bench
