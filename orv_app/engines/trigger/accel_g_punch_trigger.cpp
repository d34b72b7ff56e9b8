#include "engines/trigger/accel_g_punch_trigger.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "engines/trigger/trigger_detail_reading.h"
#include "engines/trigger/trigger_effect_names.h"
#include "engines/trigger/trigger_frame_readings.h"
#include "engines/trigger/trigger_pulse_style.h"

#include <algorithm>

namespace orv {

namespace {

constexpr IntegerDetail PUNCH_FORCE_PERCENT{"force_percent", 35, 0, 100};
// The upshift delay; the same key, clamped to 0..300, is the force's soft
// onset in the R2 channel.
constexpr IntegerDetail SHIFT_DELAY_MS{"smooth_start_ms", 80, 0, 200};
constexpr IntegerDetail SHIFT_PULSE_BOOST_MS{"shift_pulse_boost_ms", 90, 0, 200};
constexpr IntegerDetail MAX_RPM_OFFSET{"max_rpm_offset", 10, 0, 10};
constexpr IntegerDetail GEAR_DROP_OFFSET{"gear_drop_offset", 9, 0, 9};
constexpr IntegerDetail LAUNCH_WALL_FADE_PERCENT{"launch_wall_fade_percent", 50, 0, 90};
constexpr IntegerDetail SHIFT_WALL_FADE_PERCENT{"shift_wall_fade_percent", 40, 0, 90};
constexpr IntegerDetail SHIFT_FADE_TAIL_PERCENT{"shift_fade_tail_percent", 35, 0, 100};
constexpr IntegerDetail PULSE_GEAR_1_PERCENT{"pulse_gear_1_percent", 100, 0, 150};
constexpr IntegerDetail PULSE_GEAR_2_PERCENT{"pulse_gear_2_percent", 100, 0, 150};
constexpr IntegerDetail PULSE_GEAR_3_PERCENT{"pulse_gear_3_percent", 50, 0, 150};
constexpr IntegerDetail PULSE_STRENGTH_PERCENT{"pulse_strength", 18, 0, 100};
constexpr IntegerDetail PUNCH_STRONG_PULSE_RATE{"slip_strong_pulse_rate", 80, 1, 255};
constexpr IntegerDetail PUNCH_SOFT_PULSE_FREQUENCY{"slip_soft_pulse_frequency", 24, 1, NATIVE_SOFT_PULSE_FREQUENCY_MAX};
constexpr IntegerDetail PUNCH_SOFT_PULSE_START_ZONE{"slip_soft_pulse_start_zone", 1, 0, 9};

constexpr double PUNCH_MAX_REV_RATIO = 1.15;
constexpr double PUNCH_MAX_START_RATIO = 0.95;
// The punch's window reaches at least this far above its start ratio.
constexpr double MIN_WINDOW_RATIO = 0.05;
// Pedal travel (percent) that starts a launch or the low-gear surge, and
// below which a launch or a shift punch ends: a lifted foot ends the punch.
constexpr double PULL_PEDAL_PERCENT = 6.0;
constexpr double LIFT_PEDAL_PERCENT = 4.0;

// The frame as the punch reads it.
struct PunchInputs {
    std::int64_t gear = 0;
    double pedal = 0.0;  // percent
    double rev_ratio = 0.0;  // rpm over max rpm, 0..PUNCH_MAX_REV_RATIO
    double speed_kmh = 0.0;
    double accel_z = 0.0;  // m/s², forwards
    double now = 0.0;
};

// A share of the force (level) and of the pulse (pulse level), each 0..1.
struct PunchLevels {
    double level = 0.0;
    double pulse_level = 0.0;
};

PunchInputs read_punch_inputs(const TriggerFrameContext& context)
{
    const TelemetryFrame& frame = context.frame;
    return {
        .gear = frame.gear.value_or(0),
        .pedal = pedal_percent(frame.throttle),
        .rev_ratio =
            clamp_finite(frame_value(frame.rpm) / std::max(1.0, frame_value(frame.max_rpm)), 0.0, PUNCH_MAX_REV_RATIO),
        .speed_kmh = frame_value(frame.speed),
        .accel_z = frame_value(frame.accel_z),
        .now = context.now_seconds,
    };
}

// Remembers the gear and starts a shift punch for the new gear at each
// upshift. Gears below 1 and the gearbox between gears are skipped.
void track_upshift(const TriggerFrameContext& context, const DetailsMap* details, AccelGPunchTriggerState& state)
{
    const std::int64_t gear = context.frame.gear.value_or(0);
    if (gear < 1 || gear == TRANSIENT_GEAR_VALUE) {
        return;
    }
    if (state.previous_gear && *state.previous_gear > 0 && gear > *state.previous_gear) {
        state.shift_active = true;
        state.shift_gear = gear;
        state.shift_start_ratio = -1.0;
        state.shift_ready_at = context.now_seconds + read_detail_number(details, SHIFT_DELAY_MS) / 1000.0;
        state.shift_boost_until = state.shift_ready_at + read_detail_number(details, SHIFT_PULSE_BOOST_MS) / 1000.0;
    }
    state.previous_gear = gear;
    state.previous_rpm = std::max(0.0, frame_value(context.frame.rpm));
}

double pulse_gear_factor(const DetailsMap* details, std::int64_t gear)
{
    return gear_scaled_factor(gear, read_detail_number(details, PULSE_GEAR_1_PERCENT),
                              read_detail_number(details, PULSE_GEAR_2_PERCENT),
                              read_detail_number(details, PULSE_GEAR_3_PERCENT));
}

// The launch runs from standstill in first gear (or 0) while the pedal is
// down, and ends with a gear change or a lifted foot.
PunchLevels launch_levels(const PunchInputs& in, double pulse_factor, AccelGPunchTriggerState& state)
{
    const bool allowed = in.gear == 0 || in.gear == 1;
    if (allowed && !state.launch_active && in.pedal >= PULL_PEDAL_PERCENT) {
        state.launch_active = true;
        state.launch_gear = in.gear;
    }
    if (state.launch_active && (!allowed || in.gear != state.launch_gear || in.pedal < LIFT_PEDAL_PERCENT)) {
        state.launch_active = false;
    }
    if (!state.launch_active) {
        return {};
    }
    const double level = launch_acceleration_level(in.accel_z, in.pedal);
    return {.level = level, .pulse_level = level * pulse_factor};
}

// Where the shift punch of `gear` fades, from its start ratio to the gear's
// end ratio. The launch fade applies up to first gear.
PunchFadeWindow shift_fade_window(const DetailsMap* details, std::int64_t gear, double start_ratio)
{
    const double end_ratio = output_end_ratio(
        gear, read_detail_number(details, MAX_RPM_OFFSET), read_detail_number(details, GEAR_DROP_OFFSET));
    const double window_end = std::min(1.0, std::max(start_ratio + MIN_WINDOW_RATIO, end_ratio));
    if (gear <= 1) {
        const double launch_fade = read_detail_number(details, LAUNCH_WALL_FADE_PERCENT);
        return punch_fade_window(start_ratio, window_end, launch_fade, launch_fade);
    }
    return punch_fade_window(start_ratio, window_end, read_detail_number(details, SHIFT_WALL_FADE_PERCENT),
                             read_detail_number(details, SHIFT_FADE_TAIL_PERCENT));
}

// The shift punch: nothing until its ready time, then a rev-gated level
// that fades towards the gear's end ratio. Its pulse is full for the boost
// window and then fades over the whole window from the start ratio.
PunchLevels shift_levels(
    const PunchInputs& in, const DetailsMap* details, double pulse_factor, AccelGPunchTriggerState& state)
{
    if (!state.shift_active) {
        return {};
    }
    const bool taken_before = state.shift_start_ratio >= 0.0;
    if (!taken_before && in.now >= state.shift_ready_at) {
        state.shift_start_ratio = std::clamp(in.rev_ratio, 0.0, PUNCH_MAX_START_RATIO);
    }
    const double start_ratio = clamp_finite(state.shift_start_ratio, 0.0, PUNCH_MAX_START_RATIO);
    const PunchFadeWindow window = shift_fade_window(details, in.gear, start_ratio);
    if (in.gear != state.shift_gear || (taken_before && in.rev_ratio >= window.end) || in.pedal < LIFT_PEDAL_PERCENT) {
        state.shift_active = false;
        return {};
    }
    if (in.now < state.shift_ready_at) {
        return {};
    }
    const double pull = smoothstep(8.0, 55.0, in.pedal) * shift_gear_factor(in.gear);
    const double rev_gate = in.rev_ratio <= window.start ? 1.0 : 1.0 - smoothstep(window.start, window.end, in.rev_ratio);
    double pulse_level = 1.0;
    if (in.now >= state.shift_boost_until) {
        pulse_level = in.rev_ratio >= window.end
            ? 0.0
            : (1.0 - smoothstep(start_ratio, window.end, in.rev_ratio)) * pull * pulse_factor;
    }
    return {.level = rev_gate * pull, .pulse_level = pulse_level};
}

// The launch surge carried into second and third gear, fading out at high
// speed; held back while a shift punch for this gear waits for its ready time.
PunchLevels low_gear_levels(const PunchInputs& in, double pulse_factor, const AccelGPunchTriggerState& state)
{
    const double gear_factor = low_gear_acceleration_factor(in.gear);
    const bool shift_delay_pending = state.shift_active && state.shift_gear == in.gear && in.now < state.shift_ready_at;
    if (!(gear_factor > 0.0) || in.pedal < PULL_PEDAL_PERCENT || shift_delay_pending) {
        return {};
    }
    const double level = launch_acceleration_level(in.accel_z, in.pedal) * gear_factor
        * (1.0 - smoothstep(185.0, 260.0, in.speed_kmh));
    return {.level = level, .pulse_level = level * pulse_factor};
}

TriggerPulseOutput strong_punch_pulse(const DetailsMap* details, double strength, double level)
{
    const auto pulse = static_cast<int>(round_half_even_to_int(255.0 * strength / 100.0 * level));
    if (pulse <= 0) {
        return {};
    }
    const auto rate = static_cast<int>(read_integer_detail(details, PUNCH_STRONG_PULSE_RATE));
    return {.display = pulse, .pulse = pulse, .pulse_rate = rate};
}

TriggerPulseOutput soft_punch_pulse(const DetailsMap* details, double strength, double level)
{
    const auto amplitude = static_cast<int>(
        std::clamp<std::int64_t>(round_half_even_to_int(8.0 * strength / 100.0 * level), 0, SOFT_PULSE_AMPLITUDE_MAX));
    if (amplitude == 0) {
        return {};
    }
    return {
        .display = static_cast<int>(round_half_even_to_int(255.0 * amplitude / 8.0)),
        .vibrate_amp = amplitude,
        .vibrate_freq = static_cast<int>(read_integer_detail(details, PUNCH_SOFT_PULSE_FREQUENCY)),
        .vibrate_start_zone = static_cast<int>(read_integer_detail(details, PUNCH_SOFT_PULSE_START_ZONE)),
    };
}

}  // namespace

int accel_g_punch_target_force(
    const TriggerFrameContext& context, const DetailsMap* details, AccelGPunchTriggerState& state)
{
    const PunchInputs in = read_punch_inputs(context);
    // The gearbox between gears: no surge, and nothing tracked.
    if (in.gear == TRANSIENT_GEAR_VALUE) {
        state.last_pulse_level = 0.0;
        return 0;
    }
    track_upshift(context, details, state);
    const double pulse_factor = pulse_gear_factor(details, in.gear);
    const PunchLevels launch = launch_levels(in, pulse_factor, state);
    const PunchLevels shift = shift_levels(in, details, pulse_factor, state);
    const PunchLevels low_gear = low_gear_levels(in, pulse_factor, state);
    state.last_pulse_level =
        clamp_finite(std::max({launch.pulse_level, shift.pulse_level, low_gear.pulse_level}), 0.0, 1.0);
    const double level = std::max({launch.level, shift.level, low_gear.level});
    if (!(level > 0.0)) {
        return 0;
    }
    const double force_percent = read_detail_number(details, PUNCH_FORCE_PERCENT);
    return static_cast<int>(round_half_even_to_int(255.0 * force_percent / 100.0 * std::clamp(level, 0.0, 1.0)));
}

TriggerPulseOutput accel_g_punch_pulse_output(const DetailsMap* details, double last_pulse_level)
{
    if (!read_boolean_detail(details, "slip_pulse_enabled", true)) {
        return {};
    }
    const double strength = read_detail_number(details, PULSE_STRENGTH_PERCENT);
    const double level = clamp_finite(last_pulse_level, 0.0, 1.0);
    if (strength <= 0.0 || level <= 0.0) {
        return {};
    }
    if (is_strong_pulse_style(read_text_detail(details, "slip_pulse_style", "Soft Pulse"))) {
        return strong_punch_pulse(details, strength, level);
    }
    return soft_punch_pulse(details, strength, level);
}

}  // namespace orv
