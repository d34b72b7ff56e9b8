#include "engines/haptic/accel_g_punch_haptic.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "output/haptic_event_builders.h"

#include <algorithm>
#include <utility>

namespace orv {

namespace {

constexpr double FULL_PUNCH_LEVEL = 1.0;
constexpr double MAX_REV_RATIO = 1.15;
// The start ratio stays below the red line so the fade window keeps a width.
constexpr double HAPTIC_PUNCH_MAX_START_RATIO = 0.95;
constexpr double MIN_WINDOW_WIDTH = 0.05;
// A pedal pressed past START starts a launch; lifted below HOLD it ends the
// launch and the shift punch. The gap keeps a wavering foot from toggling.
constexpr double START_PEDAL_PERCENT = 6.0;
constexpr double HOLD_PEDAL_PERCENT = 4.0;
// Past these speeds (km/h) the low gears no longer surge.
constexpr double LOW_GEAR_FADE_FROM_KMH = 185.0;
constexpr double LOW_GEAR_FADE_TO_KMH = 260.0;

// The details this effect reads, with their fallbacks.
struct PunchDetails {
    double start_hz = 44.0;
    double end_hz = 86.0;
    double haptic_strength = 6.0;  // tenths
    double shift_delay_ms = 80.0;
    double shift_pulse_lock_ms = 90.0;
    double max_rpm_offset = 10.0;
    double gear_drop_offset = 9.0;
    double shift_wall_fade_percent = 40.0;
    double shift_fade_tail_percent = 35.0;
    double gear_1_percent = 100.0;
    double gear_2_percent = 100.0;
    double gear_3_percent = 50.0;
};

PunchDetails read_punch_details(const DetailsMap* details)
{
    const PunchDetails fallback;
    return {
        .start_hz = read_detail(details, "start_hz", fallback.start_hz),
        .end_hz = read_detail(details, "end_hz", fallback.end_hz),
        .haptic_strength = read_detail(details, "haptic_strength", fallback.haptic_strength),
        .shift_delay_ms = read_detail(details, "shift_delay_ms", fallback.shift_delay_ms),
        .shift_pulse_lock_ms = read_detail(details, "shift_pulse_lock_ms", fallback.shift_pulse_lock_ms),
        .max_rpm_offset = read_detail(details, "max_rpm_offset", fallback.max_rpm_offset),
        .gear_drop_offset = read_detail(details, "gear_drop_offset", fallback.gear_drop_offset),
        .shift_wall_fade_percent = read_detail(details, "shift_wall_fade_percent", fallback.shift_wall_fade_percent),
        .shift_fade_tail_percent = read_detail(details, "shift_fade_tail_percent", fallback.shift_fade_tail_percent),
        .gear_1_percent = read_detail(details, "haptic_gear_1_percent", fallback.gear_1_percent),
        .gear_2_percent = read_detail(details, "haptic_gear_2_percent", fallback.gear_2_percent),
        .gear_3_percent = read_detail(details, "haptic_gear_3_percent", fallback.gear_3_percent),
    };
}

// The frame as the punch rules see it, every field finite.
struct PunchReadings {
    std::int64_t gear = 0;
    double rpm = 0.0;  // >= 0
    double pedal_percent = 0.0;  // 0..100
    double rev_ratio = 0.0;  // 0..1.15
    double accel_z = 0.0;  // m/s²
    double speed = 0.0;  // km/h
};

PunchReadings read_punch_frame(const TelemetryFrame& frame)
{
    const double rpm = std::max(0.0, frame_number(frame.rpm));
    return {
        .gear = frame.gear.value_or(0),
        .rpm = rpm,
        .pedal_percent = pedal_fraction(frame.throttle) * 100.0,
        .rev_ratio = std::clamp(rpm / std::max(1.0, frame_number(frame.max_rpm)), 0.0, MAX_REV_RATIO),
        .accel_z = frame_number(frame.accel_z),
        .speed = frame_number(frame.speed),
    };
}

// The output server keeps playing the last event, so a punch still sounding
// when the effect is switched off gets a silent one.
void release_disabled_punch(const EffectSetting* setting, AccelGPunchHapticState& state, HapticEventSink& out)
{
    const double last_level = state.last_level;
    state = {};
    if (last_level <= 0.0) {
        return;
    }
    out.emit(accel_g_punch_haptic({
        .left = 0.0,
        .right = 0.0,
        .hz = read_detail(effect_details(setting), "start_hz", PunchDetails{}.start_hz),
        .volume = 0.0,
    }));
}

// The start ratio is taken only once the delay has passed, when the clutch
// has bitten and the revs have dropped to where the new gear begins.
void begin_upshift_punch(AccelGPunchHapticState& state, std::int64_t gear, double now, const PunchDetails& details)
{
    if (gear < 1 || gear == TRANSIENT_GEAR_VALUE) {
        return;
    }
    state.shift_active = true;
    state.shift_gear = gear;
    state.shift_start_ratio = -1.0;
    state.shift_ready_at = now + details.shift_delay_ms / 1000.0;
    state.shift_boost_until = state.shift_ready_at + details.shift_pulse_lock_ms / 1000.0;
}

// Only forward gears are tracked: a shift out of reverse or neutral is a
// launch, not an upshift.
void track_upshift(
    AccelGPunchHapticState& state, const PunchReadings& frame, double now, const PunchDetails& details)
{
    if (frame.gear <= 0) {
        return;
    }
    if (state.previous_gear.value_or(0) > 0 && frame.gear > *state.previous_gear) {
        begin_upshift_punch(state, frame.gear, now, details);
    }
    state.previous_gear = frame.gear;
    state.previous_rpm = frame.rpm;
}

double launch_level(AccelGPunchHapticState& state, const PunchReadings& frame, double gear_factor)
{
    const bool launch_gear = frame.gear == 0 || frame.gear == 1;
    if (launch_gear && !state.launch_active && frame.pedal_percent >= START_PEDAL_PERCENT) {
        state.launch_active = true;
        state.launch_gear = frame.gear;
    }
    if (state.launch_active &&
        (!launch_gear || frame.gear != state.launch_gear || frame.pedal_percent < HOLD_PEDAL_PERCENT)) {
        state.launch_active = false;
    }
    if (!state.launch_active) {
        return 0.0;
    }
    return launch_acceleration_level(frame.accel_z, frame.pedal_percent) * gear_factor;
}

// The fade window of the running punch: from the start ratio to where the
// gear's punch ends, never narrower than MIN_WINDOW_WIDTH.
PunchFadeWindow shift_fade_window(double start_ratio, std::int64_t gear, const PunchDetails& details)
{
    const double gear_end = output_end_ratio(gear, details.max_rpm_offset, details.gear_drop_offset);
    const double raw_end = std::min(1.0, std::max(start_ratio + MIN_WINDOW_WIDTH, gear_end));
    return punch_fade_window(
        start_ratio, raw_end, details.shift_wall_fade_percent, details.shift_fade_tail_percent);
}

bool shift_punch_ends(
    const AccelGPunchHapticState& state, const PunchReadings& frame, bool start_taken_before, double fade_end)
{
    return frame.gear != state.shift_gear || (start_taken_before && frame.rev_ratio >= fade_end) ||
           frame.pedal_percent < HOLD_PEDAL_PERCENT;
}

double shift_level(AccelGPunchHapticState& state, const PunchReadings& frame, double now,
                   const PunchDetails& details, double gear_factor)
{
    if (!state.shift_active) {
        return 0.0;
    }
    // The end check waits a frame after taking the start ratio: on that frame
    // r is the start itself and must not end the punch it begins.
    const bool start_taken_before = state.shift_start_ratio >= 0.0;
    if (!start_taken_before && now >= state.shift_ready_at) {
        state.shift_start_ratio = std::clamp(frame.rev_ratio, 0.0, HAPTIC_PUNCH_MAX_START_RATIO);
    }
    const double start_ratio = std::clamp(state.shift_start_ratio, 0.0, HAPTIC_PUNCH_MAX_START_RATIO);
    const PunchFadeWindow fade = shift_fade_window(start_ratio, frame.gear, details);
    if (shift_punch_ends(state, frame, start_taken_before, fade.end)) {
        state.shift_active = false;
        return 0.0;
    }
    if (now < state.shift_ready_at) {
        return 0.0;
    }
    if (now < state.shift_boost_until) {
        return FULL_PUNCH_LEVEL;
    }
    const double rev_gate =
        frame.rev_ratio <= fade.start ? 1.0 : 1.0 - smoothstep(fade.start, fade.end, frame.rev_ratio);
    return rev_gate * smoothstep(8.0, 55.0, frame.pedal_percent) * gear_factor;
}

// While an upshift punch is still held back, the low gear surge stays quiet
// too, so the delay is felt as a gap before the punch.
bool shift_delay_pending(const AccelGPunchHapticState& state, std::int64_t gear, double now)
{
    return state.shift_active && state.shift_gear == gear && now < state.shift_ready_at;
}

double low_gear_level(
    const AccelGPunchHapticState& state, const PunchReadings& frame, double now, double gear_factor)
{
    const double low_gear_factor = low_gear_acceleration_factor(frame.gear);
    if (low_gear_factor <= 0.0 || frame.pedal_percent < START_PEDAL_PERCENT ||
        shift_delay_pending(state, frame.gear, now)) {
        return 0.0;
    }
    const double speed_fade = 1.0 - smoothstep(LOW_GEAR_FADE_FROM_KMH, LOW_GEAR_FADE_TO_KMH, frame.speed);
    return launch_acceleration_level(frame.accel_z, frame.pedal_percent) * low_gear_factor * gear_factor *
           speed_fade;
}

OutputEventPayload punch_event(double level, const EffectSetting* setting, const PunchDetails& details)
{
    const PanGains pan = effect_pan_gains(effect_details(setting));
    return accel_g_punch_haptic({
        .left = level * pan.left,
        .right = level * pan.right,
        .hz = clamp_finite(blend(details.start_hz, details.end_hz, level), 1.0, 160.0),
        .volume = level > 0.0 ? effect_strength(setting) : 0.0,
    });
}

}  // namespace

void append_accel_g_punch_haptic_events(
    const HapticEffectContext& context, AccelGPunchHapticState& state, HapticEventSink& out)
{
    const EffectSetting* setting = context.effect(ACCEL_G_PUNCH_HAPTIC);
    if (!effect_enabled(setting)) {
        release_disabled_punch(setting, state, out);
        return;
    }
    const PunchReadings frame = read_punch_frame(context.frame);
    // Between two gears: the punch carries on as it was.
    if (frame.gear == TRANSIENT_GEAR_VALUE) {
        return;
    }
    const double now = context.now_seconds;
    const PunchDetails details = read_punch_details(effect_details(setting));
    track_upshift(state, frame, now, details);
    const double gear_factor =
        gear_scaled_factor(frame.gear, details.gear_1_percent, details.gear_2_percent, details.gear_3_percent);
    // In this order: the low gear surge waits on the shift punch as it
    // stands after this frame.
    const double launch = launch_level(state, frame, gear_factor);
    const double shift = shift_level(state, frame, now, details, gear_factor);
    const double low_gear = low_gear_level(state, frame, now, gear_factor);
    const double surge = std::max({launch, shift, low_gear});
    const double level = clamp_finite(surge * details.haptic_strength / 10.0, 0.0, 1.0);
    const double previous_level = std::exchange(state.last_level, level);
    if (level <= 0.0 && previous_level <= 0.0) {
        return;
    }
    out.emit(punch_event(level, setting, details));
}

}  // namespace orv
