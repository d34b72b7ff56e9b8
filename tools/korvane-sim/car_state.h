#pragma once

#include "korvane-sim/sim_random.h"
#include "telemetry/telemetry_frame.h"

#include <array>
#include <cstdint>
#include <optional>

namespace orv::sim {

// The simulated car: a rear-wheel-drive V8 with six gears.
inline constexpr double MAX_RPM = 8000.0;
inline constexpr double IDLE_RPM = 900.0;
inline constexpr int TOP_GEAR = 6;
inline constexpr double WHEEL_RADIUS_M = 0.33;
inline constexpr double DRAG_PER_SPEED_SQ = 0.00015;  // m/s² per (m/s)²

// What persists from one frame to the next: motion and the driver's inputs.
struct CarState {
    bool race_on = true;
    double speed_kmh = 0.0;
    int gear = 1;
    double rpm = IDLE_RPM;
    double throttle = 0.0;  // pedals 0..1
    double brake = 0.0;
    double clutch = 0.0;
    double handbrake = 0.0;
    double steer = 0.0;  // -1 (left) .. 1 (right)
    double accel_long = 0.0;  // m/s², forward positive, as last integrated
    double heading = 0.0;     // radians
    double position_x = 0.0;
    double position_z = 0.0;
    double distance_m = 0.0;
    double fuel = 1.0;
};

// What a scenario imposes on a single frame; cleared before every frame so
// that a jolt lasts exactly as long as the scenario keeps asking for it.
// Per-wheel arrays are ordered FL, FR, RL, RR.
struct FrameEffects {
    std::optional<double> forced_accel_long;  // replaces the pedal-derived acceleration
    std::optional<double> speed_change_kmh;   // replaces the integrated speed change
    double accel_lat = 0.0;                   // m/s², positive to the right
    double accel_vert = 0.0;
    double yaw_rate = 0.0;       // rad/s
    double lateral_speed = 0.0;  // m/s, sideways slide
    std::array<double, 4> slip_ratio{};
    std::array<double, 4> slip_angle{};
    std::array<double, 4> combined_slip{};
    std::array<double, 4> surface_rumble{};
    std::array<bool, 4> rumble_strip{};
    std::array<double, 4> suspension{};  // extra normalised travel
    double smash_vel_diff = 0.0;
    double smash_mass = 0.0;
};

// Engine speed for a road speed in a gear, before the limiter.
double engine_rpm(double speed_kmh, int gear);
// Road speed at which a gear reaches the red line: the limiter holds the car there.
double gear_top_speed(int gear);
// Forward acceleration the engine gives at full throttle in a gear, m/s².
double full_throttle_accel(int gear);
// Throttle that balances the drag: holds the speed in that gear.
double cruise_throttle(double speed_kmh, int gear);

// The telemetry frame the game would report for this car and frame.
TelemetryFrame make_frame(const CarState& car, const FrameEffects& effects, std::int64_t timestamp_ms,
                          double race_time_s, SimRandom& noise);

// What the game sends while paused or in a menu: the race flag off, the rest zero.
TelemetryFrame make_race_off_frame(std::int64_t timestamp_ms);

}  // namespace orv::sim
