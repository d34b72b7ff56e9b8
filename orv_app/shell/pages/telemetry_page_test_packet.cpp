/*
 * Synthesises telemetry datagrams for an imaginary car, one per frame number. The tick is first
 * reduced to a small description of the drive at that moment, and a row of setters derives motion,
 * engine, tyre and race fields from it, so that the values agree with one another. No state is
 * kept between calls, so a tick can be asked for in any order and describes the same moment each
 * time. The setters fill separate fields of one frame, which then goes to the packet writer in the
 * layout chosen for the game.
 */
#include "shell/pages/telemetry_page_test_packet.h"

#include "telemetry/telemetry_frame.h"
#include "telemetry/telemetry_packet_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
// One speed swell every ~7 s: the car accelerates to 140 km/h and brakes to 60.
constexpr double SPEED_PHASE_PER_SECOND = 0.9;
constexpr double MEAN_SPEED_KMH = 100.0;
constexpr double SPEED_SWING_KMH = 40.0;
// Weaving is faster than the speed swell, so the two never line up for long.
constexpr double WEAVE_PHASE_PER_SECOND = 2.1;
// Each gear spans 32 km/h. The drive's 60 to 140 km/h gives bands 1.875 to 4.375, so it moves
// through gears 2 to 5.
constexpr double GEAR_BAND_KMH = 32.0;
constexpr int TOP_GEAR = 6;
constexpr double IDLE_RPM = 900.0;
constexpr double MAX_RPM = 8000.0;
constexpr double SHIFT_LOW_RPM = 3200.0;
constexpr double WHEEL_RADIUS_M = 0.33;
constexpr double GRAVITY = 9.81;
constexpr double LAP_SECONDS = 95.0;
// Horizon's dash counts time in milliseconds from an arbitrary start.
constexpr std::int64_t TIMESTAMP_START_MS = 1'000'000;

// Where the imaginary car is at one frame of the drive.
struct DrivePoint {
    double seconds = 0.0;
    double speed_kmh = 0.0;
    double longitudinal_mps2 = 0.0;  // forward positive
    double weave = 0.0;              // −1 (full left) to 1 (full right)
    double throttle = 0.0;           // 0 to 1
    double brake = 0.0;              // 0 to 1
    std::int64_t gear = 1;
    double rpm = IDLE_RPM;
};

DrivePoint drive_point(std::int64_t tick)
{
    DrivePoint point;
    // Every other value follows from this time: tick 60 is one second into the drive.
    point.seconds = static_cast<double>(tick) * FRAME_SECONDS;
    const double phase = point.seconds * SPEED_PHASE_PER_SECOND;
    point.speed_kmh = MEAN_SPEED_KMH + SPEED_SWING_KMH * std::sin(phase);
    // This is the time derivative of the speed above, divided by 3.6 to turn km/h per second into
    // m/s². It peaks at 40 * 0.9 / 3.6 = 10 m/s². If the speed formula changes, this line must
    // change with it.
    point.longitudinal_mps2 = SPEED_SWING_KMH * SPEED_PHASE_PER_SECOND * std::cos(phase) / 3.6;
    point.weave = std::sin(point.seconds * WEAVE_PHASE_PER_SECOND);
    // The pedals are never pressed together: the throttle opens while the cosine is above -0.25
    // and the brake works below it. At cosine 1 the throttle's 1.25 is clamped to 1, while at
    // cosine -1 the brake reaches 0.75, its highest value.
    point.throttle = std::clamp(0.25 + std::cos(phase), 0.0, 1.0);
    point.brake = std::clamp(-std::cos(phase) - 0.25, 0.0, 1.0);
    // At 100 km/h the band is 3.125, which means fourth gear, 0.125 of the way through it. The
    // engine speed is then 3200 + 4200 * 0.125 = 3725 rpm.
    const double band = point.speed_kmh / GEAR_BAND_KMH;
    point.gear = std::clamp(static_cast<std::int64_t>(band) + 1, std::int64_t{1}, std::int64_t{TOP_GEAR});
    // The clamp matters once the gear itself is capped: above 192 km/h the fraction would pass 1
    // and push the engine beyond 7400 rpm.
    const double within_gear = std::clamp(band - static_cast<double>(point.gear - 1), 0.0, 1.0);
    point.rpm = SHIFT_LOW_RPM + (MAX_RPM - 600.0 - SHIFT_LOW_RPM) * within_gear;
    return point;
}

void set_motion(TelemetryFrame& frame, const DrivePoint& point)
{
    const double speed_mps = point.speed_kmh / 3.6;
    const double lateral_mps2 = 0.8 * GRAVITY * point.weave;
    frame.accel_x = static_cast<float>(lateral_mps2);
    frame.accel_y = static_cast<float>(0.3 * std::sin(point.seconds * 11.0));
    frame.accel_z = static_cast<float>(point.longitudinal_mps2);
    frame.velocity_x = static_cast<float>(0.03 * speed_mps * point.weave);
    frame.velocity_y = 0.0F;
    frame.velocity_z = static_cast<float>(speed_mps);
    // Yaw rate in a steady turn is lateral acceleration divided by speed. The floor of 1 m/s keeps
    // the division finite if the speed constants are ever lowered to a standstill.
    frame.angular_velocity_y = static_cast<float>(lateral_mps2 / std::max(speed_mps, 1.0));
    // std::remainder wraps the heading into -π to π: after 100 s, 5 rad becomes about -1.28.
    frame.yaw = static_cast<float>(std::remainder(point.seconds * 0.05, 2.0 * std::numbers::pi));
    frame.pitch = static_cast<float>(-0.004 * point.longitudinal_mps2);
    frame.roll = static_cast<float>(0.006 * lateral_mps2);
    // This field is filled in km/h, while the velocity fields above are in m/s.
    frame.speed = static_cast<float>(point.speed_kmh);
    // Distance grows at the mean speed and ignores the swell, so 10 s give about 278 m.
    const double distance_m = MEAN_SPEED_KMH / 3.6 * point.seconds;
    frame.distance_traveled = static_cast<float>(distance_m);
    // The factors 0.8 here and 0.6 for z form a unit vector, so the car moves across the ground
    // exactly as far as the distance says.
    frame.position_x = static_cast<float>(1200.0 + 0.8 * distance_m);
    frame.position_y = static_cast<float>(35.0 + 2.0 * std::sin(point.seconds * 0.2));
    frame.position_z = static_cast<float>(-800.0 + 0.6 * distance_m);
}

void set_controls(TelemetryFrame& frame, const DrivePoint& point)
{
    // Pedal fractions are spread over 0 to 255 and rounded to whole steps, so half throttle
    // becomes 128.
    frame.throttle = static_cast<float>(std::round(255.0 * point.throttle));
    frame.brake = static_cast<float>(std::round(255.0 * point.brake));
    frame.clutch = 0.0F;
    frame.handbrake = 0.0F;
    frame.steer = static_cast<float>(std::round(90.0 * point.weave));
    frame.gear = point.gear;
    frame.normalized_driving_line = static_cast<std::int64_t>(std::round(40.0 * point.weave));
    frame.normalized_ai_brake_difference = static_cast<std::int64_t>(std::round(60.0 * point.brake));
}

void set_engine(TelemetryFrame& frame, const DrivePoint& point)
{
    frame.max_rpm = static_cast<float>(MAX_RPM);
    frame.idle_rpm = static_cast<float>(IDLE_RPM);
    frame.rpm = static_cast<float>(point.rpm);
    frame.boost = static_cast<float>(-10.0 + 25.0 * point.throttle);  // psi: vacuum off throttle
    frame.torque = static_cast<float>(480.0 * point.throttle);         // N·m
    // Power is torque times angular speed, with rpm turned into rad/s. Full throttle at 3725 rpm
    // gives 480 * 390 W, about 187 kW.
    frame.power = static_cast<float>(480.0 * point.throttle * point.rpm * 2.0 * std::numbers::pi / 60.0);  // W
    // A full tank lasts an hour, but the level stops falling at 0.05, reached after 3420 s.
    frame.fuel = static_cast<float>(std::max(0.05, 1.0 - point.seconds / 3600.0));
}

// Outer tyres work harder in a turn: the load side follows the weave.
void set_tyres(TelemetryFrame& frame, const DrivePoint& point)
{
    // Metres per second over the wheel radius gives rad/s: 100 km/h is about 84.
    const double wheel_speed = point.speed_kmh / 3.6 / WHEEL_RADIUS_M;
    const double slip = 0.04 + 0.12 * std::abs(point.weave) + 0.2 * point.brake;
    // The left share runs from 0.35 to 0.65 and the right takes the rest, so the two always add up
    // to 1.
    const double left_load = 0.5 + 0.15 * point.weave;
    const double right_load = 1.0 - left_load;
    frame.wheel_rotation_speed_fl = frame.wheel_rotation_speed_fr = static_cast<float>(wheel_speed);
    frame.wheel_rotation_speed_rl = frame.wheel_rotation_speed_rr =
        static_cast<float>(wheel_speed * (1.0 + 0.05 * point.throttle));
    frame.norm_suspension_travel_fl = frame.norm_suspension_travel_rl = static_cast<float>(left_load);
    frame.norm_suspension_travel_fr = frame.norm_suspension_travel_rr = static_cast<float>(right_load);
    frame.suspension_travel_meters_fl = frame.suspension_travel_meters_rl = static_cast<float>(0.1 * left_load);
    frame.suspension_travel_meters_fr = frame.suspension_travel_meters_rr = static_cast<float>(0.1 * right_load);
    // Braking gives the front wheels negative slip, and throttle gives the rear ones positive
    // slip.
    frame.tire_slip_ratio_fl = frame.tire_slip_ratio_fr = static_cast<float>(-0.5 * point.brake);
    frame.tire_slip_ratio_rl = frame.tire_slip_ratio_rr = static_cast<float>(0.15 * point.throttle);
    frame.tire_slip_angle_fl = frame.tire_slip_angle_fr = static_cast<float>(0.3 * point.weave);
    frame.tire_slip_angle_rl = frame.tire_slip_angle_rr = static_cast<float>(0.2 * point.weave);
    frame.tire_combined_slip_fl = frame.tire_combined_slip_fr = static_cast<float>(slip);
    frame.tire_combined_slip_rl = frame.tire_combined_slip_rr = static_cast<float>(slip * 0.8);
    // The base temperature climbs from 170 to 195 during the first two minutes and then holds; the
    // load adds 2.8 to 5.2 on each side.
    const double warm_f = 170.0 + 25.0 * std::min(1.0, point.seconds / 120.0);
    frame.tire_temp_fl = frame.tire_temp_rl = static_cast<float>(warm_f + 8.0 * left_load);
    frame.tire_temp_fr = frame.tire_temp_rr = static_cast<float>(warm_f + 8.0 * right_load);
    const float rumble = static_cast<float>(0.05 + 0.05 * std::sin(point.seconds * 17.0));
    frame.surface_rumble_fl = frame.surface_rumble_fr = frame.surface_rumble_rl = frame.surface_rumble_rr = rumble;
    frame.wheel_on_rumble_strip_fl = frame.wheel_on_rumble_strip_fr = frame.wheel_on_rumble_strip_rl =
        frame.wheel_on_rumble_strip_rr = std::int64_t{0};
}

void set_car_and_race(TelemetryFrame& frame, const DrivePoint& point, std::int64_t tick)
{
    frame.is_race_on = true;
    frame.timestamp_ms = TIMESTAMP_START_MS + tick * 16;
    frame.car_ordinal = 2615;
    frame.car_class = 5;
    frame.car_performance_index = 800;
    frame.drive_train = 2;  // all-wheel drive
    frame.num_cylinders = 6;
    frame.car_group = 11;
    frame.smashable_vel_diff = 0.0F;
    frame.smashable_mass = 0.0F;
    const double lap_time = std::fmod(point.seconds, LAP_SECONDS);
    frame.current_lap = static_cast<float>(lap_time);
    frame.current_race_time = static_cast<float>(point.seconds);
    // Laps count from 0 and the fraction is cut off: 200 s is lap 2, with 10 s on the current lap.
    frame.lap_number = static_cast<std::int64_t>(point.seconds / LAP_SECONDS);
    // The lap number is dereferenced here, so it has to be assigned first. Both lap times stay 0
    // until one lap is complete.
    frame.best_lap = frame.last_lap = static_cast<float>(*frame.lap_number > 0 ? LAP_SECONDS : 0.0);
    frame.race_position = 1;
}

// Motorsport types the puddle depth as a float and adds tyre wear and the track.
void set_game_specific(TelemetryFrame& frame, GameMode game, const DrivePoint& point)
{
    // Other games get an integer zero for the puddles, and their wear and track fields keep the
    // frame's defaults.
    if (game != GameMode::MOTORSPORT) {
        frame.wheel_in_puddle_fl = frame.wheel_in_puddle_fr = frame.wheel_in_puddle_rl =
            frame.wheel_in_puddle_rr = TelemetryNumber{std::int64_t{0}};
        return;
    }
    frame.wheel_in_puddle_fl = frame.wheel_in_puddle_fr = frame.wheel_in_puddle_rl = frame.wheel_in_puddle_rr =
        TelemetryNumber{0.0F};
    // Wear reaches 0.5 after an hour and stops at 0.9.
    const float wear = static_cast<float>(std::min(0.9, point.seconds / 7200.0));
    frame.tire_wear_fl = frame.tire_wear_fr = frame.tire_wear_rl = frame.tire_wear_rr = wear;
    frame.track_ordinal = 110;
}

}  // namespace

QByteArray test_telemetry_datagram(GameMode game, std::int64_t tick)
{
    const DrivePoint point = drive_point(tick);
    TelemetryFrame frame;
    frame.game_mode = game;
    set_motion(frame, point);
    set_controls(frame, point);
    set_engine(frame, point);
    set_tyres(frame, point);
    set_car_and_race(frame, point, tick);
    set_game_specific(frame, game, point);
    // This splits the games exactly as set_game_specific does. The two must change together, or
    // the frame's fields will not suit the layout being written.
    const auto layout =
        game == GameMode::MOTORSPORT ? TelemetryPacketLayout::MOTORSPORT_DASH : TelemetryPacketLayout::HORIZON_DASH;
    return write_telemetry_packet(frame, layout);
}

}  // namespace orv
