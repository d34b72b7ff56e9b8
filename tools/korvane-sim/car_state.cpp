/*
 * Turns the car's persistent state and one frame's imposed effects into a telemetry frame, and
 * supplies the gear and drag formulas with which the motion model keeps speed, throttle and rpm
 * coherent. Building a frame only reads the car, so the state has to be integrated before the
 * call. Noise comes from a generator shared with the caller and is drawn in a fixed order, motion
 * first and then suspension, so an added or moved draw changes the numbers that follow.
 */
#include "korvane-sim/car_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::sim {

namespace {

// Road speed (km/h) at which each gear reaches the red line.
constexpr std::array<double, TOP_GEAR + 1> GEAR_TOP_SPEED_KMH{35.0, 60.0, 95.0, 130.0, 165.0, 205.0, 250.0};
// In m/s² at full throttle, indexed by gear like the table above; both need an entry for each
// index from 0 to TOP_GEAR.
constexpr std::array<double, TOP_GEAR + 1> GEAR_ACCEL{3.0, 6.5, 5.0, 3.8, 2.9, 2.2, 1.6};

float to_float(double value)
{
    return static_cast<float>(value);
}

// Scales a 0..1 pedal to a whole number from 0 to 255, still stored as a float: 0.95 gives 242.25,
// hence 242. Values out of range are clamped first.
float pedal_byte(double pedal)
{
    return static_cast<float>(std::lround(std::clamp(pedal, 0.0, 1.0) * 255.0));
}

// Speed is reported twice in different units: `speed` in km/h and `velocity_z` in m/s, so 90 km/h
// appears as 90 and 25. The three jitter calls are separate statements, which fixes the order of
// the draws.
void fill_motion(TelemetryFrame& frame, const CarState& car, const FrameEffects& effects, SimRandom& noise)
{
    const double forward = car.speed_kmh / 3.6;
    frame.speed = to_float(car.speed_kmh);
    frame.accel_x = to_float(effects.accel_lat + noise.jitter(0.12));
    frame.accel_y = to_float(effects.accel_vert + noise.jitter(0.12));
    // A forced value changes only what is reported; the car's own accel_long is left as
    // integrated.
    frame.accel_z = to_float(effects.forced_accel_long.value_or(car.accel_long) + noise.jitter(0.12));
    frame.velocity_x = to_float(effects.lateral_speed);
    frame.velocity_y = 0.0F;
    frame.velocity_z = to_float(forward);
    frame.angular_velocity_x = 0.0F;
    frame.angular_velocity_y = to_float(effects.yaw_rate);
    frame.angular_velocity_z = 0.0F;
    // The heading accumulates without limit; the remainder brings it into -π..π, so 4.0 rad is
    // reported as about -2.28.
    frame.yaw = to_float(std::remainder(car.heading, 2.0 * std::numbers::pi));
    frame.pitch = to_float(-car.accel_long * 0.002);
    frame.roll = to_float(effects.accel_lat * 0.003);
    frame.position_x = to_float(car.position_x);
    frame.position_y = 0.0F;
    frame.position_z = to_float(car.position_z);
    frame.distance_traveled = to_float(car.distance_m);
}

// Braking loads the front axle, acceleration the rear, cornering the outside.
void fill_suspension(TelemetryFrame& frame, const CarState& car, const FrameEffects& effects, SimRandom& noise)
{
    // The same choice as for accel_z, so the springs agree with the reported jolt.
    const double accel = effects.forced_accel_long.value_or(car.accel_long);
    const std::array<double, 4> pitch{-accel, -accel, accel, accel};
    const std::array<double, 4> roll{effects.accel_lat, -effects.accel_lat, effects.accel_lat, -effects.accel_lat};
    std::array<double, 4> travel{};
    for (std::size_t wheel = 0; wheel < 4; ++wheel) {
        // 0.45 is the travel at rest and 0..1 the full stroke. Under a forced -190 m/s² the fronts
        // would reach 0.45 + 2.28 and the rears 0.45 - 2.28, so the clamp pins them to 1 and 0.
        travel[wheel] = std::clamp(0.45 + pitch[wheel] * 0.012 + roll[wheel] * 0.01 + effects.suspension[wheel]
                                       + noise.jitter(0.004),
                                   0.0, 1.0);
    }
    frame.norm_suspension_travel_fl = to_float(travel[0]);
    frame.norm_suspension_travel_fr = to_float(travel[1]);
    frame.norm_suspension_travel_rl = to_float(travel[2]);
    frame.norm_suspension_travel_rr = to_float(travel[3]);
    // The full stroke is 0.12 m, so the resting 0.45 is 0.054 m.
    frame.suspension_travel_meters_fl = to_float(travel[0] * 0.12);
    frame.suspension_travel_meters_fr = to_float(travel[1] * 0.12);
    frame.suspension_travel_meters_rl = to_float(travel[2] * 0.12);
    frame.suspension_travel_meters_rr = to_float(travel[3] * 0.12);
}

// Natural slip from the pedals plus whatever the scenario adds; the wheel
// speeds follow the slip ratio so that a locked wheel stops turning.
void fill_tyres(TelemetryFrame& frame, const CarState& car, const FrameEffects& effects)
{
    // Braking slips all the load onto the front pair as a negative ratio, throttle onto the driven
    // rear pair as a positive one.
    const std::array<double, 4> natural_ratio{-0.03 * car.brake, -0.03 * car.brake, 0.06 * car.throttle,
                                              0.06 * car.throttle};
    const double natural_angle = std::abs(car.steer) * 0.05;
    std::array<double, 4> ratio{};
    std::array<double, 4> angle{};
    std::array<double, 4> combined{};
    std::array<double, 4> rotation{};
    for (std::size_t wheel = 0; wheel < 4; ++wheel) {
        ratio[wheel] = natural_ratio[wheel] + effects.slip_ratio[wheel];
        angle[wheel] = natural_angle + effects.slip_angle[wheel];
        // The scenario's combined slip is added on top of the length of the two slips: ratio
        // -2.13, angle 0 and an extra 0.3 give 2.43.
        combined[wheel] = std::hypot(ratio[wheel], angle[wheel]) + effects.combined_slip[wheel];
        // Free rolling speed in rad/s scaled by slip: 100 km/h is about 84 rad/s. A ratio of -1 or
        // lower means a locked wheel, and the floor at 0 keeps it from turning backwards.
        rotation[wheel] = std::max(0.0, car.speed_kmh / 3.6 / WHEEL_RADIUS_M * (1.0 + ratio[wheel]));
    }
    frame.tire_slip_ratio_fl = to_float(ratio[0]);
    frame.tire_slip_ratio_fr = to_float(ratio[1]);
    frame.tire_slip_ratio_rl = to_float(ratio[2]);
    frame.tire_slip_ratio_rr = to_float(ratio[3]);
    frame.tire_slip_angle_fl = to_float(angle[0]);
    frame.tire_slip_angle_fr = to_float(angle[1]);
    frame.tire_slip_angle_rl = to_float(angle[2]);
    frame.tire_slip_angle_rr = to_float(angle[3]);
    frame.tire_combined_slip_fl = to_float(combined[0]);
    frame.tire_combined_slip_fr = to_float(combined[1]);
    frame.tire_combined_slip_rl = to_float(combined[2]);
    frame.tire_combined_slip_rr = to_float(combined[3]);
    frame.wheel_rotation_speed_fl = to_float(rotation[0]);
    frame.wheel_rotation_speed_fr = to_float(rotation[1]);
    frame.wheel_rotation_speed_rl = to_float(rotation[2]);
    frame.wheel_rotation_speed_rr = to_float(rotation[3]);
    // Both rears take their temperature from the rear left wheel's combined slip, which stops
    // counting at 1, so the range is 170 to 210.
    const double temperature = 170.0 + 40.0 * std::min(1.0, combined[2]);  // °F, as the game reports
    frame.tire_temp_fl = frame.tire_temp_fr = to_float(170.0);
    frame.tire_temp_rl = frame.tire_temp_rr = to_float(temperature);
    frame.tire_wear_fl = frame.tire_wear_fr = frame.tire_wear_rl = frame.tire_wear_rr = 0.02F;
}

void fill_surface(TelemetryFrame& frame, const FrameEffects& effects)
{
    frame.wheel_on_rumble_strip_fl = effects.rumble_strip[0] ? 1 : 0;
    frame.wheel_on_rumble_strip_fr = effects.rumble_strip[1] ? 1 : 0;
    frame.wheel_on_rumble_strip_rl = effects.rumble_strip[2] ? 1 : 0;
    frame.wheel_on_rumble_strip_rr = effects.rumble_strip[3] ? 1 : 0;
    frame.surface_rumble_fl = to_float(effects.surface_rumble[0]);
    frame.surface_rumble_fr = to_float(effects.surface_rumble[1]);
    frame.surface_rumble_rl = to_float(effects.surface_rumble[2]);
    frame.surface_rumble_rr = to_float(effects.surface_rumble[3]);
    frame.smashable_vel_diff = to_float(effects.smash_vel_diff);
    frame.smashable_mass = to_float(effects.smash_mass);
}

void fill_drivetrain(TelemetryFrame& frame, const CarState& car)
{
    // Torque rises linearly with rpm up to 4500 and is flat above: full throttle gives 104 at the
    // 900 rpm idle and 520 from 4500 on.
    const double torque = car.throttle * 520.0 * std::min(1.0, car.rpm / 4500.0);
    frame.max_rpm = to_float(MAX_RPM);
    frame.idle_rpm = to_float(IDLE_RPM);
    frame.rpm = to_float(car.rpm);
    frame.gear = car.gear;
    frame.throttle = pedal_byte(car.throttle);
    frame.brake = pedal_byte(car.brake);
    frame.clutch = pedal_byte(car.clutch);
    frame.handbrake = pedal_byte(car.handbrake);
    frame.steer = static_cast<float>(std::lround(std::clamp(car.steer, -1.0, 1.0) * 127.0));
    frame.torque = to_float(torque);
    // Torque times angular speed, with rpm converted to rad/s: 520 at 8000 rpm gives about
    // 435,600.
    frame.power = to_float(torque * car.rpm * 2.0 * std::numbers::pi / 60.0);
    frame.boost = 0.0F;
    frame.fuel = to_float(car.fuel);
}

// The car and race fields are constants; just the two running times change, and they are equal
// because the lap number stays 0.
void fill_identity(TelemetryFrame& frame, double race_time_s)
{
    frame.car_ordinal = 2352;
    frame.car_class = 4;
    frame.car_performance_index = 740;
    frame.drive_train = 1;  // rear-wheel drive
    frame.num_cylinders = 8;
    frame.car_group = 0;
    frame.track_ordinal = 0;
    frame.lap_number = 0;
    frame.race_position = 1;
    frame.best_lap = 0.0F;
    frame.last_lap = 0.0F;
    frame.current_lap = to_float(race_time_s);
    frame.current_race_time = to_float(race_time_s);
    frame.normalized_driving_line = 0;
    frame.normalized_ai_brake_difference = 0;
}

}  // namespace

double engine_rpm(double speed_kmh, int gear)
{
    const int index = std::clamp(gear, 0, TOP_GEAR);
    // Proportional to speed within a gear, with idle as the floor: 100 km/h in fourth is 8000 *
    // 100 / 165, about 4848 rpm. There is no ceiling here, so the caller has to apply the limiter.
    // A gear outside the table uses its nearest end.
    return std::max(IDLE_RPM, MAX_RPM * speed_kmh / GEAR_TOP_SPEED_KMH[static_cast<std::size_t>(index)]);
}

double gear_top_speed(int gear)
{
    return GEAR_TOP_SPEED_KMH[static_cast<std::size_t>(std::clamp(gear, 0, TOP_GEAR))];
}

double full_throttle_accel(int gear)
{
    return GEAR_ACCEL[static_cast<std::size_t>(std::clamp(gear, 0, TOP_GEAR))];
}

double cruise_throttle(double speed_kmh, int gear)
{
    const double speed_mps = speed_kmh / 3.6;
    // Drag divided by the acceleration available: at 110 km/h in fourth, 0.14 / 2.9 gives about
    // 0.05. It must use the same drag formula as the motion step, or a cruising car would drift in
    // speed.
    return std::clamp(DRAG_PER_SPEED_SQ * speed_mps * speed_mps / full_throttle_accel(gear), 0.0, 1.0);
}

// Advances `noise` on each call, even for the same car and effects.
TelemetryFrame make_frame(const CarState& car, const FrameEffects& effects, std::int64_t timestamp_ms,
                          double race_time_s, SimRandom& noise)
{
    TelemetryFrame frame;
    frame.is_race_on = car.race_on;
    frame.timestamp_ms = timestamp_ms;
    fill_motion(frame, car, effects, noise);
    fill_suspension(frame, car, effects, noise);
    fill_tyres(frame, car, effects);
    fill_surface(frame, effects);
    fill_drivetrain(frame, car);
    fill_identity(frame, race_time_s);
    return frame;
}

// Draws no noise, so the length of a pause does not alter the random values after it.
TelemetryFrame make_race_off_frame(std::int64_t timestamp_ms)
{
    TelemetryFrame frame;
    frame.is_race_on = false;
    frame.timestamp_ms = timestamp_ms;
    return frame;
}

}  // namespace orv::sim
