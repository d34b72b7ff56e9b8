#include "engines/haptic/wheelspin_buzz.h"

#include "common/numeric.h"
#include "engines/effect_gains.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "output/haptic_event_builders.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace orv {

namespace {

// The game's drive train code for front-wheel drive; every other code (and
// none) drives the rear wheels.
constexpr std::int64_t FRONT_WHEEL_DRIVE = 0;
// Each step of `slip_start_offset` moves the slip window by this much slip ratio.
constexpr double SLIP_RATIO_PER_OFFSET_STEP = 0.05;
// A starting buzz jumps at once to this level, so that it is noticeable even
// above a small target.
constexpr double ONSET_FLOOR = 0.18;
constexpr double ONSET_MIN_TARGET = 0.05;
// A falling level keeps 0.82 of itself plus 0.08 of the target per frame.
constexpr double RELEASE_KEEP = 0.82;
constexpr double RELEASE_TARGET_SHARE = 0.08;

struct WheelspinDetails {
    double slip_start_offset = 0.0;
    double buzz_hz = 70.0;
    double noise_range = 0.0;
    double attack = 5.0;
};

WheelspinDetails read_wheelspin_details(const DetailsMap* details)
{
    return {
        .slip_start_offset = read_detail(details, "slip_start_offset", 0.0),
        .buzz_hz = read_detail(details, "buzz_hz", 70.0),
        .noise_range = read_detail(details, "noise_range", 0.0),
        .attack = read_detail(details, "attack", 5.0),
    };
}

struct SideValues {
    double left = 0.0;
    double right = 0.0;
};

double slip_of(const std::optional<float>& slip_ratio)
{
    return std::max(0.0, frame_number(slip_ratio));
}

SideValues driven_wheel_slip(const TelemetryFrame& frame)
{
    if (frame.drive_train == FRONT_WHEEL_DRIVE) {
        return {slip_of(frame.tire_slip_ratio_fl), slip_of(frame.tire_slip_ratio_fr)};
    }
    return {slip_of(frame.tire_slip_ratio_rl), slip_of(frame.tire_slip_ratio_rr)};
}

// How much the frame lets the buzz through at all: only under throttle, and
// not at the top speeds where the wheels barely spin up.
double drive_gate(const TelemetryFrame& frame)
{
    const double throttle_gate = smoothstep(0.18, 0.55, pedal_fraction(frame.throttle));
    const double speed_gate = 1.0 - smoothstep(185.0, 245.0, frame_number(frame.speed));
    return throttle_gate * speed_gate;
}

// The buzz lives in a slip window that `slip_start_offset` moves, and fades
// again at very high slip.
double slip_target(double slip, double slip_start_offset, double gate)
{
    const double offset = slip_start_offset * SLIP_RATIO_PER_OFFSET_STEP;
    const double on_start = std::max(0.2, 1.3 + offset);
    const double on_end = std::max(on_start + 0.1, 1.9 + offset);
    const double window = smoothstep(on_start, on_end, slip) * (1.0 - smoothstep(2.1, 2.85, slip));
    return std::clamp(window * gate, 0.0, 1.0);
}

// 0.28 at attack 0, 0.62 at 5, 0.82 at 10.
double buzz_attack_rate(double attack)
{
    if (attack <= 5.0) {
        return 0.28 + 0.34 * (attack / 5.0);
    }
    return 0.62 + 0.20 * ((attack - 5.0) / 5.0);
}

double next_buzz_level(double previous, double target, double attack)
{
    double level = 0.0;
    if (target > previous) {
        const double floor = target > ONSET_MIN_TARGET ? ONSET_FLOOR : 0.0;
        level = std::max(floor, previous + (target - previous) * buzz_attack_rate(attack));
    } else if (target == previous) {
        // A steady slip whose envelope has reached its target holds there;
        // the release step would drop it by a tenth every time it lands.
        level = previous;
    } else {
        level = std::max(0.0, RELEASE_KEEP * previous + RELEASE_TARGET_SHARE * target);
    }
    // The release has no cut-off, but in floating point 0.82 x the smallest
    // subnormal rounds back to itself: without this the buzz would never
    // fall silent. The upper clamp only bites with an attack detail far
    // outside its range, whose step overshoots (or overflows).
    if (level < std::numeric_limits<double>::min()) {
        return 0.0;
    }
    return clamp_finite(level, 0.0, 1.0);
}

void release_if_active(WheelspinBuzzState& state, HapticEventSink& out)
{
    const bool was_active = state.active;
    state = {};
    if (was_active) {
        out.emit(wheelspin_buzz({.left = 0.0, .right = 0.0, .volume = 0.0}));
    }
}

}  // namespace

void append_wheelspin_buzz_events(const HapticEffectContext& context, WheelspinBuzzState& state, HapticEventSink& out)
{
    const EffectSetting* setting = context.effect(WHEELSPIN_BUZZ);
    if (!effect_enabled(setting)) {
        release_if_active(state, out);
        return;
    }
    const DetailsMap* details = effect_details(setting);
    const WheelspinDetails tuning = read_wheelspin_details(details);

    const SideValues slip = driven_wheel_slip(context.frame);
    const double gate = drive_gate(context.frame);
    const double left_target = slip_target(slip.left, tuning.slip_start_offset, gate);
    const double right_target = slip_target(slip.right, tuning.slip_start_offset, gate);
    state.left_level = next_buzz_level(state.left_level, left_target, tuning.attack);
    state.right_level = next_buzz_level(state.right_level, right_target, tuning.attack);

    // The drift fade and the balance shape only what is sent, never the
    // envelopes, so the buzz comes back at its current level after a drift.
    const double drift_gain = effect_gain(context.gains, WHEELSPIN_BUZZ);
    const PanGains balance = effect_pan_gains(details);
    const SideValues output{
        .left = state.left_level * drift_gain * balance.left,
        .right = state.right_level * drift_gain * balance.right,
    };
    const double severity = std::max(output.left, output.right);
    if (severity == 0.0 && !state.active) {
        return;
    }
    state.active = severity > 0.0;
    out.emit(wheelspin_buzz({
        .left = output.left,
        .right = output.right,
        .hz = tuning.buzz_hz,
        .noise_range = tuning.noise_range,
        .volume = state.active ? effect_strength(setting) : 0.0,
    }));
}

}  // namespace orv
