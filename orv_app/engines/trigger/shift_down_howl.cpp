/*
 * Detects downshifts and plays a firm kick followed by a fading, fluttering vibration. The gear
 * tracker writes the end times of both phases into the shared state, and the output function picks
 * the phase by comparing the clock with them. Within a frame the tracker must run first for a
 * downshift to be felt at once. The durations and start zone are fixed when the howl starts, while
 * strength, pitch and noise are read again on each call.
 */
#include "engines/trigger/shift_down_howl.h"

#include "common/numeric.h"
#include "engines/trigger/trigger_detail_reading.h"
#include "engines/trigger/trigger_effect_names.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr IntegerDetail HOWL_KICK_DURATION_MS{"kick_strong_pulse_duration_ms", 45, 0, 180};
constexpr IntegerDetail KICK_STRENGTH_PERCENT{"kick_strong_pulse_strength", 65, 0, 100};
constexpr IntegerDetail KICK_FREQUENCY_HZ{"kick_strong_pulse_hz", 110, 1, NATIVE_SOFT_PULSE_FREQUENCY_MAX};
constexpr IntegerDetail HOWL_DURATION_MS{"howl_duration_ms", 360, 40, 1200};
constexpr IntegerDetail HOWL_START_ZONE{"howl_start_zone", 3, 0, 9};
constexpr IntegerDetail HOWL_START_HZ{"howl_start_hz", 40, 1, NATIVE_SOFT_PULSE_FREQUENCY_MAX};
constexpr IntegerDetail HOWL_END_HZ{"howl_end_hz", 40, 1, NATIVE_SOFT_PULSE_FREQUENCY_MAX};
constexpr IntegerDetail HOWL_AMPLITUDE{"howl_amp", 2, 1, 8};
constexpr IntegerDetail HOWL_NOISE_PERCENT{"howl_noise_percent", 3, 0, 10};

// A fading howl weaker than this is no longer felt and ends the output.
constexpr double MIN_HOWL_AMPLITUDE = 0.45;
// How far the wobble may pull the howl's pitch (Hz) and amplitude (share)
// at full noise and no fade.
constexpr double WOBBLE_PITCH_HZ = 12.0;
constexpr double WOBBLE_AMPLITUDE_SHARE = 0.16;
constexpr double MIN_HOWL_SECONDS = 0.001;

int howl_rounded_within(double value, int minimum, int maximum)
{
    return static_cast<int>(std::clamp<std::int64_t>(round_half_even_to_int(value), minimum, maximum));
}

void start_howl(double now_seconds, const DetailsMap* details, ShiftDownHowlState& state)
{
    state.started_at = now_seconds;
    // The howl's end builds on the kick's end, so this order matters. With the defaults a
    // downshift at 100.000 s kicks until 100.045 and howls until 100.405. A restart overwrites
    // both times.
    state.kick_until = now_seconds + read_detail_number(details, HOWL_KICK_DURATION_MS) / 1000.0;
    state.howl_until = state.kick_until + read_detail_number(details, HOWL_DURATION_MS) / 1000.0;
    state.start_zone = static_cast<int>(read_integer_detail(details, HOWL_START_ZONE));
}

void return_to_idle(const DetailsMap* details, ShiftDownHowlState& state)
{
    // `previous_gear` is left alone: clearing it would make the next downshift look like a first
    // reading and go unplayed.
    state.started_at = 0.0;
    state.kick_until = 0.0;
    state.howl_until = 0.0;
    state.start_zone = static_cast<int>(read_integer_detail(details, HOWL_START_ZONE));
}

// The downshift's lock-in: a short, firm soft pulse.
TriggerPulseOutput kick_output(double strength_percent, const DetailsMap* details, const ShiftDownHowlState& state)
{
    return {
        .display = howl_rounded_within(strength_percent / 100.0 * 255.0, 0, 255),
        .vibrate_amp = percent_to_soft_amplitude(strength_percent),
        .vibrate_freq = static_cast<int>(read_integer_detail(details, KICK_FREQUENCY_HZ)),
        .vibrate_start_zone = state.start_zone,
    };
}

// Two incommensurate sines: an irregular flutter like a flywheel settling,
// -1..1.
double wobble_at(double now_seconds)
{
    // The weights add up to 1, which keeps the sum within -1..1. The sine of an infinite time is
    // NaN, hence the finite check.
    const double wobble = 0.65 * std::sin(61.0 * now_seconds) + 0.35 * std::sin(97.0 * now_seconds + 1.7);
    return std::isfinite(wobble) ? wobble : 0.0;
}

struct HowlTone {
    double frequency = 0.0;
    double amplitude = 0.0;
};

// The resonance after the kick: its pitch glides from start to end Hz while
// its amplitude fades to nothing, optionally wobbling.
HowlTone howl_tone(double now_seconds, const DetailsMap* details, const ShiftDownHowlState& state)
{
    // With the defaults, 180 ms after the kick is progress 0.5, so amplitude 2 has faded to 1.
    // Times before the kick's end count as progress 0.
    const double progress = clamp_finite(
        (now_seconds - state.kick_until) / std::max(MIN_HOWL_SECONDS, state.howl_until - state.kick_until), 0.0, 1.0);
    const double fade = 1.0 - progress;
    const double start_hz = read_detail_number(details, HOWL_START_HZ);
    HowlTone tone{
        .frequency = start_hz + (read_detail_number(details, HOWL_END_HZ) - start_hz) * progress,
        .amplitude = read_detail_number(details, HOWL_AMPLITUDE) * fade,
    };
    const double noise = read_detail_number(details, HOWL_NOISE_PERCENT) / 10.0;
    if (noise > 0.0) {
        const double wobble = wobble_at(now_seconds);
        // The fade also shrinks the wobble. Noise 3 is a share of 0.3, so the pitch strays by at
        // most 3.6 Hz at the start.
        tone.frequency += wobble * noise * WOBBLE_PITCH_HZ * fade;
        tone.amplitude *= 1.0 + wobble * noise * WOBBLE_AMPLITUDE_SHARE * fade;
    }
    return tone;
}

TriggerPulseOutput howl_output(const HowlTone& tone, const ShiftDownHowlState& state)
{
    // Without wobble, amplitude 2 drops below 0.45 after about 279 of 360 ms. The state stays
    // active until `howl_until` all the same. The negated test also stops a NaN amplitude.
    if (!(tone.amplitude >= MIN_HOWL_AMPLITUDE)) {
        return {};
    }
    // Amplitudes from 0.45 to 0.5 round to 0; the lower bound lifts them to 1.
    const int amplitude = howl_rounded_within(tone.amplitude, 1, 8);
    return {
        .display = howl_rounded_within(amplitude / 8.0 * 255.0, 0, 255),
        .vibrate_amp = amplitude,
        .vibrate_freq = howl_rounded_within(tone.frequency, 1, NATIVE_SOFT_PULSE_FREQUENCY_MAX),
        .vibrate_start_zone = state.start_zone,
    };
}

}  // namespace

void track_shift_down_howl(const TriggerFrameContext& context, const DetailsMap* details, ShiftDownHowlState& state)
{
    const std::int64_t gear = context.frame.gear.value_or(0);
    // Gears 0 and below and the gearbox between gears are skipped, so that
    // 4 -> 11 -> 3 is the downshift 4 -> 3.
    if (gear <= 0 || gear == TRANSIENT_GEAR_VALUE) {
        return;
    }
    // The first valid gear has nothing to compare with and is only recorded.
    if (state.previous_gear && gear < *state.previous_gear) {
        start_howl(context.now_seconds, details, state);
    }
    state.previous_gear = gear;
}

TriggerPulseOutput shift_down_howl_output(double now_seconds, const DetailsMap* details, ShiftDownHowlState& state)
{
    if (!(state.started_at > 0.0) || !(now_seconds < state.howl_until)) {
        return_to_idle(details, state);
        return {};
    }
    const double kick_strength = read_detail_number(details, KICK_STRENGTH_PERCENT);
    // At strength 0 the kick is skipped and its time is filled by the howl at its unfaded start
    // level.
    if (now_seconds < state.kick_until && kick_strength > 0.0) {
        return kick_output(kick_strength, details, state);
    }
    return howl_output(howl_tone(now_seconds, details, state), state);
}

}  // namespace orv
