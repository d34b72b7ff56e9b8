/*
 * Appends packets to one growing list whose length also serves as the clock: the number of packets
 * divided by the rate gives the time of the next one. While driving, the control callback sets
 * inputs and effects, the car is integrated, and the resulting frame is appended. Paused and
 * wrongly sized packets advance the clock but leave the car where it was.
 */
#include "korvane-sim/frame_script.h"

#include <algorithm>
#include <cmath>

namespace orv::sim {

namespace {

constexpr double BRAKE_DECEL = 11.0;          // m/s² at full pedal, about 1.1 g
constexpr double SHIFT_RPM = 7600.0;
constexpr std::int64_t FIRST_TIMESTAMP_MS = 100000;  // the game's counter does not start at 0

}  // namespace

FrameScript::FrameScript(std::uint32_t seed, double rate_hz) : rate_hz_(rate_hz), random_(seed) {}

void FrameScript::begin(std::string_view scenario, const CarState& car)
{
    scenario_ = std::string(scenario);
    car_ = car;
    // Packets, clock and random sequence carry on across scenarios; the upshift setting and the
    // race time start afresh.
    auto_upshift_ = false;
    race_start_s_ = now_s();
}

void FrameScript::drive(double seconds, const FrameControl& control)
{
    // Rounds to whole frames: 0.6 s at 60 Hz is 36 frames, and a duration of frame_seconds() is
    // exactly one. `elapsed_s` starts at 0 and stops one frame short of the duration.
    const auto frames = static_cast<int>(std::lround(seconds * rate_hz_));
    for (int index = 0; index < frames; ++index) {
        FrameEffects effects;
        control(car_, effects, index / rate_hz_);
        step(effects);
        const double race_time = now_s() - race_start_s_;
        push(make_frame(car_, effects, timestamp_ms(), race_time, random_), std::nullopt);
    }
}

void FrameScript::race_off(double seconds)
{
    const auto frames = static_cast<int>(std::lround(seconds * rate_hz_));
    for (int index = 0; index < frames; ++index) {
        push(make_race_off_frame(timestamp_ms()), std::nullopt);
    }
}

void FrameScript::wrong_size(std::size_t size, int count)
{
    // A well-formed frame cut or padded: what a wrong game or a mangled relay sends.
    for (int index = 0; index < count; ++index) {
        push(make_frame(car_, FrameEffects{}, timestamp_ms(), now_s() - race_start_s_, random_), size);
    }
}

// Integrates the longitudinal motion and derives the rpm from speed and gear.
void FrameScript::step(const FrameEffects& effects)
{
    const double dt = frame_seconds();
    const double speed_mps = car_.speed_kmh / 3.6;
    const double drive = car_.throttle * full_throttle_accel(car_.gear) * (1.0 - car_.clutch);
    const double resist = car_.brake * BRAKE_DECEL + DRAG_PER_SPEED_SQ * speed_mps * speed_mps;
    // A standing car whose drive does not exceed its resistance stays at 0; otherwise full brakes
    // at rest would report -11 m/s².
    car_.accel_long = speed_mps > 0.0 || drive > resist ? drive - resist : 0.0;
    car_.heading += effects.yaw_rate * dt;
    // The heading is already updated, so the move follows the new direction.
    move(effects.speed_change_kmh.value_or(car_.accel_long * dt * 3.6));
    // At most one shift per frame. First gear reaches 7600 rpm at 57 km/h, and second then turns
    // at 4800.
    if (auto_upshift_ && car_.gear < TOP_GEAR && engine_rpm(car_.speed_kmh, car_.gear) >= SHIFT_RPM) {
        ++car_.gear;
    }
    const double unlimited = engine_rpm(car_.speed_kmh, car_.gear);
    // At the limiter the ignition cut holds the revs at the ceiling with short dips.
    car_.rpm = unlimited >= MAX_RPM ? MAX_RPM - (random_.unit() < 0.25 ? 160.0 : 0.0) : unlimited;
}

void FrameScript::move(double speed_change_kmh)
{
    const double dt = frame_seconds();
    // The gear's top speed is a hard ceiling, so a downshift made too fast cuts the speed at once.
    car_.speed_kmh = std::clamp(car_.speed_kmh + speed_change_kmh, 0.0, gear_top_speed(car_.gear));
    const double travelled = car_.speed_kmh / 3.6 * dt;
    car_.position_x += std::sin(car_.heading) * travelled;
    car_.position_z += std::cos(car_.heading) * travelled;
    car_.distance_m += travelled;
    car_.fuel = std::max(0.0, car_.fuel - travelled * 1e-5);
}

void FrameScript::push(TelemetryFrame frame, std::optional<std::size_t> wire_size)
{
    // The time is read before the packet is added, so it agrees with the frame's timestamp and the
    // first packet is at 0.
    packets_.push_back(SimPacket{std::move(frame), wire_size, now_s(), scenario_});
}

std::int64_t FrameScript::timestamp_ms() const
{
    return FIRST_TIMESTAMP_MS + std::llround(now_s() * 1000.0);
}

double FrameScript::now_s() const
{
    return static_cast<double>(packets_.size()) / rate_hz_;
}

}  // namespace orv::sim
