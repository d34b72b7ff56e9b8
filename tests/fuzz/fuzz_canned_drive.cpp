/*
 * Turns a fixed table of driving situations into ready-made telemetry datagrams. Each table row
 * becomes a full TelemetryFrame, with its wheel values worked out from speed and slip, and is then
 * marked with the game and written in that game's packet layout. One running index sets time and
 * position across the rows, so the result reads as a continuous drive. The sequences for both
 * games are built together on first use and kept until the process ends.
 */
#include "fuzz_canned_drive.h"

#include "telemetry/telemetry_frame.h"
#include "telemetry/telemetry_packet_writer.h"

#include <array>
#include <cstdint>

namespace orv::fuzz {

namespace {

// With the 14 moments below this makes 28 datagrams per game. Changing it also moves the
// timestamps and positions of the moments that follow.
constexpr int FRAMES_PER_MOMENT = 2;
constexpr float MAX_RPM = 8000.0F;
// Used only to turn road speed into wheel rotation; it is not written to the frame.
constexpr float WHEEL_RADIUS_METERS = 0.33F;

// One situation of the drive; slips are the tyres' ratios and angles as the
// game sends them, accelerations in m/s^2 (x lateral, z longitudinal).
struct Moment {
    bool race_on;
    // Sent in km/h as the frame's speed, and divided by 3.6 for its forward velocity in m/s.
    float speed_kmh;
    float rpm;
    std::int64_t gear;
    float throttle;  // pedal byte 0..255
    float brake;     // pedal byte 0..255
    float steer;     // -127..127
    // Zero means free rolling, a positive ratio a wheel turning faster than the road, a negative
    // one a slower wheel.
    float front_slip_ratio;
    float rear_slip_ratio;
    float rear_slip_angle;
    float yaw_rate;
    std::int64_t on_rumble_strip;
    float surface_rumble;
    float accel_x;
    float accel_z;
    float smashable_vel_diff;
};

// Fields in Moment's order: race on, speed, rpm, gear, throttle, brake, steer,
// front and rear slip ratio, rear slip angle, yaw rate, on the rumble strip,
// surface rumble, lateral and longitudinal acceleration, smashable speed loss.
constexpr std::array<Moment, 14> DRIVE = {{
    {true, 0.0F, 900.0F, 1, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0, 0.0F, 0.0F, 0.0F, 0.0F},  // standing start
    {true, 18.0F, 6800.0F, 1, 255.0F, 0.0F, 0.0F, 0.0F, 1.8F, 0.1F, 0.0F, 0, 0.0F, 0.0F, 9.0F, 0.0F},  // wheelspin launch
    {true, 55.0F, 7600.0F, 1, 255.0F, 0.0F, 0.0F, 0.0F, 0.3F, 0.0F, 0.0F, 0, 0.0F, 0.0F, 7.0F, 0.0F},  // upshift: before
    {true, 58.0F, 5200.0F, 2, 255.0F, 0.0F, 0.0F, 0.0F, 0.1F, 0.0F, 0.0F, 0, 0.0F, 0.0F, 5.0F, 0.0F},  // upshift: after
    {true, 160.0F, 7990.0F, 5, 255.0F, 0.0F, 0.0F, 0.0F, 0.05F, 0.0F, 0.0F, 0, 0.0F, 0.0F, 0.5F, 0.0F},  // rev limit
    {true, 110.0F, 5000.0F, 4, 180.0F, 0.0F, 30.0F, 0.0F, 0.0F, 0.0F, 0.2F, 1, 0.7F, 6.0F, 0.0F, 0.0F},  // kerbs
    {true, 180.0F, 7000.0F, 5, 0.0F, 255.0F, 0.0F, -1.3F, -0.4F, 0.0F, 0.0F, 0, 0.0F, 0.0F, -14.0F, 0.0F},  // braking, locking
    {true, 150.0F, 7600.0F, 4, 0.0F, 255.0F, 0.0F, -0.9F, -0.2F, 0.0F, 0.0F, 0, 0.0F, 0.0F, -12.0F, 0.0F},  // braking, downshift
    {true, 80.0F, 6500.0F, 3, 210.0F, 0.0F, -90.0F, 0.1F, 1.0F, 1.2F, 1.3F, 0, 0.1F, 9.0F, 1.0F, 0.0F},  // drift
    {true, 130.0F, 6000.0F, 4, 255.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0, 0.0F, 0.0F, 0.0F, 0.0F},  // before the wall
    {true, 12.0F, 2500.0F, 4, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0, 0.0F, 4.0F, -70.0F, 0.0F},  // wall hit
    {true, 70.0F, 4500.0F, 3, 120.0F, 0.0F, 70.0F, 0.0F, 0.0F, 0.3F, -0.4F, 0, 0.3F, 28.0F, -3.0F, 0.0F},  // side scrape
    {true, 90.0F, 5500.0F, 3, 200.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0, 0.0F, 0.0F, -2.0F, 9.0F},  // breakable objects
    {false, 0.0F, 0.0F, 0, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0, 0.0F, 0.0F, 0.0F, 0.0F},  // race off
}};

// Derives the per-wheel fields so that rotation, slip and road speed agree with each other. Left
// and right get the same values except for suspension travel, and the rumble strip and surface
// rumble reach the front wheels only.
void set_wheels(TelemetryFrame& frame, const Moment& moment)
{
    // Angular speed of a wheel without slip, in rad/s. The wheelspin launch at 18 km/h is 5 m/s,
    // so about 15.2 rad/s; its rear slip ratio of 1.8 then multiplies that by 2.8, to about 42.4
    // rad/s.
    const float rolling = moment.speed_kmh / 3.6F / WHEEL_RADIUS_METERS;
    frame.wheel_rotation_speed_fl = rolling * (1.0F + moment.front_slip_ratio);
    frame.wheel_rotation_speed_fr = rolling * (1.0F + moment.front_slip_ratio);
    frame.wheel_rotation_speed_rl = rolling * (1.0F + moment.rear_slip_ratio);
    frame.wheel_rotation_speed_rr = rolling * (1.0F + moment.rear_slip_ratio);
    frame.tire_slip_ratio_fl = moment.front_slip_ratio;
    frame.tire_slip_ratio_fr = moment.front_slip_ratio;
    frame.tire_slip_ratio_rl = moment.rear_slip_ratio;
    frame.tire_slip_ratio_rr = moment.rear_slip_ratio;
    frame.tire_slip_angle_rl = moment.rear_slip_angle;
    frame.tire_slip_angle_rr = moment.rear_slip_angle;
    // Combined slip is a magnitude here, so a braking ratio of -0.9 is stored as 0.9.
    frame.tire_combined_slip_fl = moment.front_slip_ratio < 0 ? -moment.front_slip_ratio : moment.front_slip_ratio;
    frame.tire_combined_slip_fr = frame.tire_combined_slip_fl;
    frame.tire_combined_slip_rl = moment.rear_slip_ratio + moment.rear_slip_angle;
    frame.tire_combined_slip_rr = frame.tire_combined_slip_rl;
    frame.wheel_on_rumble_strip_fl = moment.on_rumble_strip;
    frame.wheel_on_rumble_strip_fr = moment.on_rumble_strip;
    frame.surface_rumble_fl = moment.surface_rumble;
    frame.surface_rumble_fr = moment.surface_rumble;
    // Only the left front wheel moves with the surface: a rumble of 0.7 on the kerbs gives 0.71
    // against 0.5 on the right.
    frame.norm_suspension_travel_fl = 0.5F + moment.surface_rumble * 0.3F;
    frame.norm_suspension_travel_fr = 0.5F;
}

// Fills a frame from one moment, with constants for what the table does not vary. The game mode is
// left for the caller to set before the frame is written.
TelemetryFrame frame_of(const Moment& moment, int index)
{
    TelemetryFrame frame;
    frame.parsed = true;
    frame.is_race_on = moment.race_on;
    // Index 0 is stamped 100000 and index 27, the last, 100432, so time never steps back within a
    // drive.
    frame.timestamp_ms = 100000 + index * 16;
    frame.max_rpm = MAX_RPM;
    frame.idle_rpm = 850.0F;
    frame.rpm = moment.rpm;
    frame.gear = moment.gear;
    frame.speed = moment.speed_kmh;
    frame.velocity_z = moment.speed_kmh / 3.6F;
    frame.accel_x = moment.accel_x;
    frame.accel_z = moment.accel_z;
    frame.angular_velocity_y = moment.yaw_rate;
    frame.throttle = moment.throttle;
    frame.brake = moment.brake;
    frame.steer = moment.steer;
    // Power, torque and boost simply follow the pedal: full throttle at 255 gives 255000, 510 and
    // 12.75.
    frame.power = moment.throttle * 1000.0F;
    frame.torque = moment.throttle * 2.0F;
    frame.boost = moment.throttle / 20.0F;
    frame.smashable_vel_diff = moment.smashable_vel_diff;
    // A mass is present only together with a speed loss, which in the table is the breakable
    // objects moment alone.
    frame.smashable_mass = moment.smashable_vel_diff > 0 ? 250.0F : 0.0F;
    frame.car_ordinal = 2345;
    frame.car_performance_index = 800;
    frame.drive_train = 1;
    frame.num_cylinders = 8;
    frame.position_x = static_cast<float>(index) * 0.8F;
    set_wheels(frame, moment);
    return frame;
}

std::vector<QByteArray> drive_for(GameMode game)
{
    // Any mode other than MOTORSPORT is written in the Horizon layout, matching the choice made in
    // canned_drive_datagrams.
    const TelemetryPacketLayout layout =
        game == GameMode::MOTORSPORT ? TelemetryPacketLayout::MOTORSPORT_DASH : TelemetryPacketLayout::HORIZON_DASH;
    std::vector<QByteArray> datagrams;
    int index = 0;
    for (const Moment& moment : DRIVE) {
        for (int repeat = 0; repeat < FRAMES_PER_MOMENT; ++repeat) {
            // The index advances on repeats too, so the two frames of a moment differ in timestamp
            // and position though their driving values are equal.
            TelemetryFrame frame = frame_of(moment, index++);
            frame.game_mode = game;
            datagrams.push_back(write_telemetry_packet(frame, layout));
        }
    }
    return datagrams;
}

}  // namespace

// The returned reference stays valid for the rest of the process, so callers can loop over it
// without copying.
const std::vector<QByteArray>& canned_drive_datagrams(GameMode game)
{
    static const std::vector<QByteArray> horizon = drive_for(GameMode::HORIZON);
    static const std::vector<QByteArray> motorsport = drive_for(GameMode::MOTORSPORT);
    return game == GameMode::MOTORSPORT ? motorsport : horizon;
}

}  // namespace orv::fuzz
