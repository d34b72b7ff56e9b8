// Writes the small deterministic capture kept in tests/data: a Horizon launch
// through the gears, a Motorsport stop under heavy braking in both Dash sizes,
// and a few datagrams of sizes no parser accepts.
//
//     korvane-make-sample OUT.pcap

#include "capture/capture_writer.h"
#include "telemetry/telemetry_frame.h"
#include "telemetry/telemetry_packet_writer.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <vector>

namespace orv {
namespace {

constexpr double RATE_HZ = 60.0;
// About 16.67 ms between datagrams, and also the time step of both simulations.
constexpr double STEP_SECONDS = 1.0 / RATE_HZ;
constexpr double CAPTURE_START_SECONDS = 1718000000.0;  // 2024-06-10, any fixed instant would do
constexpr std::uint16_t GAME_PORT = 50123;
constexpr std::uint16_t TELEMETRY_PORT = 8800;
constexpr float WHEEL_RADIUS_M = 0.34F;
constexpr float PEDAL_FULL = 255.0F;

using F = TelemetryFrame;
using WheelMembers = std::array<std::optional<float> F::*, 4>;

// Every table lists the wheels as front left, front right, rear left, rear right. set_wheels pairs
// values by position, so a table in another order would put values on the wrong wheels.
constexpr WheelMembers NORM_SUSPENSION = {&F::norm_suspension_travel_fl, &F::norm_suspension_travel_fr,
                                          &F::norm_suspension_travel_rl, &F::norm_suspension_travel_rr};
constexpr WheelMembers SUSPENSION_METERS = {&F::suspension_travel_meters_fl, &F::suspension_travel_meters_fr,
                                            &F::suspension_travel_meters_rl, &F::suspension_travel_meters_rr};
constexpr WheelMembers WHEEL_SPEED = {&F::wheel_rotation_speed_fl, &F::wheel_rotation_speed_fr,
                                      &F::wheel_rotation_speed_rl, &F::wheel_rotation_speed_rr};
constexpr WheelMembers SLIP_RATIO = {&F::tire_slip_ratio_fl, &F::tire_slip_ratio_fr, &F::tire_slip_ratio_rl,
                                     &F::tire_slip_ratio_rr};
constexpr WheelMembers COMBINED_SLIP = {&F::tire_combined_slip_fl, &F::tire_combined_slip_fr,
                                        &F::tire_combined_slip_rl, &F::tire_combined_slip_rr};
constexpr WheelMembers SLIP_ANGLE = {&F::tire_slip_angle_fl, &F::tire_slip_angle_fr, &F::tire_slip_angle_rl,
                                     &F::tire_slip_angle_rr};
constexpr WheelMembers SURFACE_RUMBLE = {&F::surface_rumble_fl, &F::surface_rumble_fr, &F::surface_rumble_rl,
                                         &F::surface_rumble_rr};
constexpr WheelMembers TIRE_TEMP = {&F::tire_temp_fl, &F::tire_temp_fr, &F::tire_temp_rl, &F::tire_temp_rr};
constexpr WheelMembers TIRE_WEAR = {&F::tire_wear_fl, &F::tire_wear_fr, &F::tire_wear_rl, &F::tire_wear_rr};

// Writes through pointers to members, which lets one loop serve each group of four separately
// named fields.
void set_wheels(F& frame, const WheelMembers& members, std::array<float, 4> values)
{
    for (std::size_t wheel = 0; wheel < members.size(); ++wheel) {
        frame.*members[wheel] = values[wheel];
    }
}

struct TimedDatagram {
    double time_seconds;
    QByteArray payload;
};

// The car at one instant; the frame fields are derived from it so that speed,
// rpm, gear, pedals, slip and suspension agree with each other.
struct CarState {
    // Each simulation changes this one state step by step and turns it into a frame per step. gear
    // also indexes the ratio tables, so it must stay within 1 to 5.
    double elapsed = 0.0;     // seconds since the scenario began
    float speed_mps = 0.0F;
    float acceleration = 0.0F;  // longitudinal, m/s²
    std::int64_t gear = 1;
    float rpm = 0.0F;
    float throttle = 0.0F;
    float brake = 0.0F;
    float clutch = 0.0F;
    // Positive when the wheels turn faster than the road, as under power; front_slip is negative
    // under braking because the wheels lag behind.
    float drive_slip = 0.0F;   // slip ratio of the driven (rear) wheels
    float front_slip = 0.0F;   // slip ratio of the front wheels under braking
    float distance = 0.0F;
};

// Fills the fields that both games share; horizon_frame and motorsport_frame add their own
// afterwards. Values that do not matter to the scenario are constants, so the output depends only
// on the arguments.
TelemetryFrame frame_from_state(GameMode game, const CarState& car, float max_rpm)
{
    F frame;
    frame.game_mode = game;
    frame.is_race_on = true;
    // Counts from 250000 ms and rounds to whole milliseconds: the second frame, 16.67 ms in, gets
    // 250017.
    frame.timestamp_ms = 250000 + std::llround(car.elapsed * 1000.0);
    frame.max_rpm = max_rpm;
    frame.idle_rpm = 900.0F;
    frame.rpm = car.rpm;
    frame.accel_x = 0.0F;
    frame.accel_y = 0.0F;
    frame.accel_z = car.acceleration;
    frame.velocity_x = 0.0F;
    frame.velocity_y = 0.0F;
    frame.velocity_z = car.speed_mps;
    frame.angular_velocity_x = 0.0F;
    frame.angular_velocity_y = 0.0F;
    frame.angular_velocity_z = 0.0F;
    frame.yaw = 0.5F;
    frame.pitch = -0.004F * car.acceleration;  // nose up under power, down under braking
    frame.roll = 0.0F;
    // Weight moves rearwards under acceleration and forwards under braking.
    const float pitch_load = 0.012F * car.acceleration;
    // At 9 m/s² the load is 0.108, giving 0.342 in front and 0.608 behind; at -12 m/s² it is
    // -0.144, giving 0.594 and 0.356. The scenarios therefore stay between 0 and 1.
    const std::array<float, 4> travel = {0.45F - pitch_load, 0.45F - pitch_load, 0.5F + pitch_load,
                                         0.5F + pitch_load};
    set_wheels(frame, NORM_SUSPENSION, travel);
    // The same travel in metres, with 0.12 m for a normalised travel of 1, so the two groups
    // cannot disagree.
    set_wheels(frame, SUSPENSION_METERS, {travel[0] * 0.12F, travel[1] * 0.12F, travel[2] * 0.12F, travel[3] * 0.12F});
    // Angular speed of a wheel without slip, in rad/s. At 60 m/s it is about 176.5; a front slip
    // of -0.06 lowers the front wheels to about 165.9.
    const float rolling = car.speed_mps / WHEEL_RADIUS_M;
    const float front = rolling * (1.0F + car.front_slip);
    const float rear = rolling * (1.0F + car.drive_slip);
    set_wheels(frame, WHEEL_SPEED, {front, front, rear, rear});
    set_wheels(frame, SLIP_RATIO, {car.front_slip, car.front_slip, car.drive_slip, car.drive_slip});
    // With the slip angles at zero, only the lengthwise part is left, so the combined slip is the
    // size of the slip ratio.
    const float front_combined = std::abs(car.front_slip);
    const float rear_combined = std::abs(car.drive_slip);
    set_wheels(frame, COMBINED_SLIP, {front_combined, front_combined, rear_combined, rear_combined});
    set_wheels(frame, SLIP_ANGLE, {0.0F, 0.0F, 0.0F, 0.0F});
    set_wheels(frame, SURFACE_RUMBLE, {0.0F, 0.0F, 0.0F, 0.0F});
    const float tire_temp = 75.0F + 0.5F * static_cast<float>(car.elapsed);
    set_wheels(frame, TIRE_TEMP, {tire_temp, tire_temp, tire_temp + 3.0F, tire_temp + 3.0F});
    frame.wheel_on_rumble_strip_fl = 0;
    frame.wheel_on_rumble_strip_fr = 0;
    frame.wheel_on_rumble_strip_rl = 0;
    frame.wheel_on_rumble_strip_rr = 0;
    // From m/s to km/h: 60 m/s is stored as 216.
    frame.speed = car.speed_mps * 3.6F;
    frame.gear = car.gear;
    frame.throttle = car.throttle;
    frame.brake = car.brake;
    frame.clutch = car.clutch;
    frame.handbrake = 0.0F;
    frame.steer = 0.0F;
    // Proportional to the pedal: 420 at full throttle, about 132 at the cruise's 80 of 255, and 0
    // during a shift or under braking.
    const float torque = 420.0F * car.throttle / PEDAL_FULL;
    frame.torque = torque;
    // Torque times angular velocity, with rpm turned into rad/s. At 420 and 6500 rpm this gives
    // about 286000, watts if the torque is in newton metres.
    frame.power = torque * car.rpm * 2.0F * 3.14159265F / 60.0F;
    frame.boost = 14.0F * car.throttle / PEDAL_FULL;
    frame.position_x = 120.0F;
    frame.position_y = 8.0F;
    // The car moves along z alone, in step with velocity_z and distance_traveled.
    frame.position_z = -400.0F + car.distance;
    frame.fuel = 0.8F;
    frame.distance_traveled = car.distance;
    frame.best_lap = 0.0F;
    frame.last_lap = 0.0F;
    frame.current_lap = static_cast<float>(car.elapsed);
    frame.current_race_time = static_cast<float>(car.elapsed);
    frame.lap_number = 0;
    frame.race_position = 1;
    frame.normalized_driving_line = 0;
    frame.normalized_ai_brake_difference = 0;
    frame.car_performance_index = 800;
    frame.num_cylinders = 6;
    return frame;
}

TelemetryFrame horizon_frame(const CarState& car)
{
    F frame = frame_from_state(GameMode::HORIZON, car, 7500.0F);
    // The puddle fields hold integers here and floats in motorsport_frame; TelemetryNumber can
    // carry either, so keep the type when changing a value.
    frame.wheel_in_puddle_fl = TelemetryNumber{std::int64_t{0}};
    frame.wheel_in_puddle_fr = TelemetryNumber{std::int64_t{0}};
    frame.wheel_in_puddle_rl = TelemetryNumber{std::int64_t{0}};
    frame.wheel_in_puddle_rr = TelemetryNumber{std::int64_t{0}};
    frame.car_ordinal = 3325;
    frame.car_class = 5;
    frame.drive_train = 1;  // rear-wheel drive
    frame.car_group = 11;
    frame.smashable_vel_diff = 0.0F;
    frame.smashable_mass = 0.0F;
    return frame;
}

TelemetryFrame motorsport_frame(const CarState& car)
{
    F frame = frame_from_state(GameMode::MOTORSPORT, car, 8500.0F);
    frame.wheel_in_puddle_fl = TelemetryNumber{0.0F};
    frame.wheel_in_puddle_fr = TelemetryNumber{0.0F};
    frame.wheel_in_puddle_rl = TelemetryNumber{0.0F};
    frame.wheel_in_puddle_rr = TelemetryNumber{0.0F};
    frame.car_ordinal = 4021;
    frame.car_class = 6;
    frame.drive_train = 1;
    // Tire wear and the track number are set for Motorsport alone; horizon_frame leaves these
    // fields as they were.
    set_wheels(frame, TIRE_WEAR, {0.12F, 0.12F, 0.15F, 0.15F});
    frame.track_ordinal = 110;
    return frame;
}

// Engine rpm per m/s of road speed in each gear (index 0 unused).
constexpr std::array<float, 6> HORIZON_RPM_PER_MPS = {0.0F, 500.0F, 330.0F, 245.0F, 195.0F, 160.0F};
// A lower gear gives more rpm at the same speed: at 45.4 m/s fifth turns at 4994 rpm and fourth at
// 6129.
constexpr std::array<float, 6> MOTORSPORT_RPM_PER_MPS = {0.0F, 420.0F, 260.0F, 170.0F, 135.0F, 110.0F};
constexpr std::array<float, 6> HORIZON_GEAR_ACCELERATION = {0.0F, 9.0F, 7.5F, 5.5F, 4.0F, 3.0F};

float engine_rpm(const std::array<float, 6>& rpm_per_mps, const CarState& car)
{
    // Never below 900, the idle_rpm in each frame. In first gear of the Horizon table 3 m/s gives
    // 1500 rpm, while 1 m/s would give 500 and is raised to 900.
    return std::max(900.0F, car.speed_mps * rpm_per_mps[static_cast<std::size_t>(car.gear)]);
}

// A rolling launch at full throttle, shifting up at 6500 rpm with a clutch
// press of 0.1 s per shift: first gear, second, then third.
std::vector<TelemetryFrame> horizon_launch(int frame_count)
{
    constexpr float SHIFT_RPM = 6500.0F;
    constexpr int SHIFT_FRAMES = 6;
    std::vector<TelemetryFrame> frames;
    CarState car;
    car.speed_mps = 3.0F;
    int shifting_frames_left = 0;
    for (int index = 0; index < frame_count; ++index) {
        car.elapsed = index * STEP_SECONDS;
        // Taken once at the top, so pedals, acceleration and the shift test below agree about this
        // frame even after the counter changes.
        const bool shifting = shifting_frames_left > 0;
        car.throttle = shifting ? 0.0F : PEDAL_FULL;
        car.clutch = shifting ? PEDAL_FULL : 0.0F;
        // Without drive the car loses a little speed; otherwise the pull depends on the gear and
        // gets weaker as the gear rises.
        car.acceleration = shifting ? -0.4F : HORIZON_GEAR_ACCELERATION[static_cast<std::size_t>(car.gear)];
        car.drive_slip = shifting ? 0.0F : 0.005F * car.acceleration;
        car.rpm = engine_rpm(HORIZON_RPM_PER_MPS, car);
        // Stored before the state moves on, so the first frame shows the starting speed and no
        // distance.
        frames.push_back(horizon_frame(car));
        // Counted down before a new shift can begin below; the other way round, a fresh shift
        // would lose one of its six frames.
        shifting_frames_left = std::max(0, shifting_frames_left - 1);
        car.speed_mps += car.acceleration * static_cast<float>(STEP_SECONDS);
        // Uses the speed just updated: the first step goes from 3 to 3.15 m/s and adds 0.0525 m.
        car.distance += car.speed_mps * static_cast<float>(STEP_SECONDS);
        // In first gear the speed grows by 0.15 m/s a frame and reaches 13.05 m/s after 67 steps,
        // 6525 rpm, so second is engaged. The clutch frames that follow already carry the new
        // gear. Third is the last gear, so no shift starts from there.
        if (!shifting && engine_rpm(HORIZON_RPM_PER_MPS, car) >= SHIFT_RPM && car.gear < 3) {
            ++car.gear;
            shifting_frames_left = SHIFT_FRAMES;
        }
    }
    return frames;
}

// Hard braking from 216 km/h, the fronts on the edge of locking, changing
// down from fifth whenever the engine falls under 5000 rpm; then a steady
// part-throttle cruise.
std::vector<TelemetryFrame> motorsport_stop(int braking_frames, int cruise_frames)
{
    constexpr float DOWNSHIFT_RPM = 5000.0F;
    std::vector<TelemetryFrame> frames;
    CarState car;
    car.speed_mps = 60.0F;
    car.gear = 5;
    for (int index = 0; index < braking_frames + cruise_frames; ++index) {
        // The braking frames come first in one continuous run, so the cruise inherits the speed
        // and gear in which the braking ended.
        const bool braking = index < braking_frames;
        car.elapsed = index * STEP_SECONDS;
        car.brake = braking ? PEDAL_FULL : 0.0F;
        car.throttle = braking ? 0.0F : 80.0F;
        // Braking takes off 0.2 m/s a frame, so 120 frames bring the car from 60 to about 36 m/s.
        // The cruise then holds that speed.
        car.acceleration = braking ? -12.0F : 0.0F;
        car.front_slip = braking ? -0.06F : 0.0F;
        car.rpm = engine_rpm(MOTORSPORT_RPM_PER_MPS, car);
        frames.push_back(motorsport_frame(car));
        car.speed_mps += car.acceleration * static_cast<float>(STEP_SECONDS);
        car.distance += car.speed_mps * static_cast<float>(STEP_SECONDS);
        // Goes down one gear at most per frame, without clutch frames. From 60 m/s, fifth gives
        // way to fourth at about 45.4 m/s and fourth to third at about 37 m/s.
        if (braking && engine_rpm(MOTORSPORT_RPM_PER_MPS, car) < DOWNSHIFT_RPM && car.gear > 1) {
            --car.gear;
        }
    }
    return frames;
}

// Appends datagrams at the game's rate from `start_seconds`; returns the time
// the next datagram would have had.
double append_at_rate(std::vector<TimedDatagram>& datagrams, double start_seconds,
                      const std::vector<QByteArray>& payloads)
{
    // Multiplied, not accumulated, so that rounding errors do not add up.
    for (std::size_t index = 0; index < payloads.size(); ++index) {
        datagrams.push_back({start_seconds + static_cast<double>(index) * STEP_SECONDS, payloads[index]});
    }
    // Returning the next free time lets calls be chained without a gap or a repeated stamp: 160
    // payloads move the start by about 2.67 s.
    return start_seconds + static_cast<double>(payloads.size()) * STEP_SECONDS;
}

std::vector<QByteArray> encode_frames(const std::vector<TelemetryFrame>& frames, TelemetryPacketLayout layout,
                                      std::size_t first, std::size_t count)
{
    std::vector<QByteArray> payloads;
    // Also stops at the end of frames, so a count that is too large gives fewer payloads instead
    // of reading past the end.
    for (std::size_t index = first; index < first + count && index < frames.size(); ++index) {
        payloads.push_back(write_telemetry_packet(frames[index], layout));
    }
    return payloads;
}

std::vector<TimedDatagram> sample_datagrams()
{
    constexpr int HORIZON_FRAMES = 160;
    constexpr int BRAKING_FRAMES = 120;
    constexpr int CRUISE_FRAMES = 30;
    const std::vector<TelemetryFrame> horizon = horizon_launch(HORIZON_FRAMES);
    const std::vector<TelemetryFrame> motorsport = motorsport_stop(BRAKING_FRAMES, CRUISE_FRAMES);

    std::vector<TimedDatagram> datagrams;
    // Carried through the whole list so that the stamps keep rising. Counted from the start,
    // Horizon begins at 0, the short datagram follows at about 3.17 s, braking at 4.17 s, the
    // cruise at 6.17 s and the empty datagram at 6.92 s.
    double time = CAPTURE_START_SECONDS;
    time = append_at_rate(datagrams, time,
                          encode_frames(horizon, TelemetryPacketLayout::HORIZON_DASH, 0, HORIZON_FRAMES));
    // A Motorsport "Sled" datagram: the first 232 bytes of a Dash one.
    time += 0.5;
    // Encoded in full and then cut, so its bytes match the start of the first braking datagram,
    // which is made from the same frame.
    datagrams.push_back({time, write_telemetry_packet(motorsport.front(), TelemetryPacketLayout::MOTORSPORT_DASH)
                                   .left(232)});
    time += 1.0;
    time = append_at_rate(datagrams, time,
                          encode_frames(motorsport, TelemetryPacketLayout::MOTORSPORT_DASH, 0, BRAKING_FRAMES));
    // Takes up the same frame list where the previous call stopped: frames 0 to 119 use the plain
    // layout, 120 to 149 the padded one.
    time = append_at_rate(datagrams, time,
                          encode_frames(motorsport, TelemetryPacketLayout::MOTORSPORT_DASH_PADDED, BRAKING_FRAMES,
                                        CRUISE_FRAMES));
    // An empty datagram: no game sends one, a parser must still cope.
    datagrams.push_back({time + 0.25, QByteArray()});
    return datagrams;
}

// Prints the first failure and returns 1, otherwise 0. On an early return the writer's destructor
// closes the file, which then holds only part of the sample.
int write_sample(const QString& path)
{
    CaptureWriter writer;
    if (const CaptureStatus opened = writer.open(path); !opened.ok()) {
        std::cerr << "korvane-make-sample: " << opened.error << '\n';
        return 1;
    }
    // The list is built from constants, without a clock or random numbers, so each run writes the
    // same 312 datagrams in the same order.
    for (const TimedDatagram& datagram : sample_datagrams()) {
        const CaptureStatus written =
            writer.write_datagram(datagram.payload, datagram.time_seconds, GAME_PORT, TELEMETRY_PORT);
        if (!written.ok()) {
            std::cerr << "korvane-make-sample: " << written.error << '\n';
            return 1;
        }
    }
    // Closed by hand because the destructor cannot report a failed flush, and a full disk may show
    // only there.
    if (const CaptureStatus closed = writer.close(); !closed.ok()) {
        std::cerr << "korvane-make-sample: " << closed.error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv)
{
    // Wrong usage exits with 2, a failure to write the file with 1, so a calling script can tell
    // them apart.
    if (argc != 2) {
        std::cerr << "usage: korvane-make-sample OUT.pcap\n";
        return 2;
    }
    return orv::write_sample(QString::fromLocal8Bit(argv[1]));
}
