/*
 * Turns engine speed and throttle into a rev limit warning on the trigger, as a target force and a
 * matching pulse. The target comes first: a 0..1 gate from the telemetry scales the peak of the
 * chosen pulse style. The pulse is then worked out from that target alone, with no second look at
 * the telemetry, so both calls must be given the same details map. Nothing is kept between calls.
 */
#include "engines/trigger/rpm_rev_limit_trigger.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "engines/trigger/trigger_detail_reading.h"
#include "engines/trigger/trigger_effect_names.h"
#include "engines/trigger/trigger_frame_readings.h"
#include "engines/trigger/trigger_pulse_style.h"

#include <algorithm>

namespace orv {

namespace {

constexpr IntegerDetail REV_LIMIT_START_PERCENT{"start_percent", 90, 80, 99};
constexpr IntegerDetail STRONG_PULSE_AMPLITUDE{"slip_strong_pulse_amplitude", 80, 1, 255};
constexpr IntegerDetail STRONG_PULSE_RATE{"slip_strong_pulse_rate", 80, 1, 255};
// The soft amplitude falls back to 3 where it sizes the force and to 2
// where it sizes the pulse.
constexpr IntegerDetail FORCE_SOFT_PULSE_AMPLITUDE{"slip_soft_pulse_amplitude", 3, 1, 8};
constexpr IntegerDetail PULSE_SOFT_PULSE_AMPLITUDE{"slip_soft_pulse_amplitude", 2, 1, 8};
constexpr IntegerDetail SOFT_PULSE_FREQUENCY{"slip_soft_pulse_frequency", 40, 1, NATIVE_SOFT_PULSE_FREQUENCY_MAX};
constexpr IntegerDetail SOFT_PULSE_START_ZONE{"slip_soft_pulse_start_zone", 0, 0, 9};

constexpr double REV_LIMIT_MAX_REV_RATIO = 1.25;

int rounded_int(double value)
{
    return static_cast<int>(round_half_even_to_int(value));
}

bool strong_style(const DetailsMap* details)
{
    return is_strong_pulse_style(read_text_detail(details, "slip_pulse_style", "Soft Pulse"));
}

// 0..1: how far the revs are into the window below the limiter, counted
// only under throttle (a coasting engine at high revs is no warning).
double limit_gate(const TelemetryFrame& frame, const DetailsMap* details)
{
    const double rev_ratio =
        clamp_finite(frame_value(frame.rpm) / std::max(1.0, frame_value(frame.max_rpm)), 0.0, REV_LIMIT_MAX_REV_RATIO);
    const double throttle_gate = smoothstep(0.08, 0.30, pedal_fraction(frame.throttle));
    // At the default 90 the window runs from 0.90 to 1.00 of the maximum revs, so 7600 of 8000 rpm
    // (0.95) sits halfway in. The upper limit of 99 keeps the window from shrinking to nothing.
    const double start_ratio = read_detail_number(details, REV_LIMIT_START_PERCENT) / 100.0;
    return smoothstep(start_ratio, 1.0, rev_ratio) * throttle_gate;
}

TriggerPulseOutput strong_rev_pulse(const DetailsMap* details, int target_force)
{
    const double amplitude = read_detail_number(details, STRONG_PULSE_AMPLITUDE);
    // Undoes the scaling of the target: with amplitude 80 a target of 40 gives gate 0.5 and pulse
    // 40. A larger target is held at the amplitude.
    const double gate = std::clamp(target_force / std::max(1.0, amplitude), 0.0, 1.0);
    const int pulse = rounded_int(amplitude * gate);
    if (pulse == 0) {
        return {};
    }
    const auto rate = static_cast<int>(read_integer_detail(details, STRONG_PULSE_RATE));
    return {.display = pulse, .pulse = pulse, .pulse_rate = rate};
}

TriggerPulseOutput soft_rev_pulse(const DetailsMap* details, int target_force)
{
    const double amplitude = read_detail_number(details, PULSE_SOFT_PULSE_AMPLITUDE);
    // The divisor is the force of a full soft pulse: amplitude 2 gives 63.75, so a target of 24 is
    // gate 0.38 and rounds to amplitude 1, while 15 rounds to 0 and plays nothing.
    const double gate = std::clamp(target_force / std::max(1.0, 255.0 * amplitude / 8.0), 0.0, 1.0);
    const int soft_amplitude = std::clamp(rounded_int(amplitude * gate), 0, SOFT_PULSE_AMPLITUDE_MAX);
    if (soft_amplitude == 0) {
        return {};
    }
    return {
        .display = rounded_int(255.0 * soft_amplitude / 8.0),
        .vibrate_amp = soft_amplitude,
        .vibrate_freq = static_cast<int>(read_integer_detail(details, SOFT_PULSE_FREQUENCY)),
        .vibrate_start_zone = static_cast<int>(read_integer_detail(details, SOFT_PULSE_START_ZONE)),
    };
}

}  // namespace

int rpm_rev_limit_target_force(const TelemetryFrame& frame, const DetailsMap* details)
{
    const double gate = limit_gate(frame, details);
    // Written as a negated test so that a NaN gate also ends in force 0.
    if (!(gate > 0.0)) {
        return 0;
    }
    if (strong_style(details)) {
        return rounded_int(read_detail_number(details, STRONG_PULSE_AMPLITUDE) * gate);
    }
    // Puts the soft scale of 8 steps on the 0..255 force scale: amplitude 3 at full gate is
    // 95.625, rounded to 96.
    return rounded_int(255.0 * read_detail_number(details, FORCE_SOFT_PULSE_AMPLITUDE) / 8.0 * gate);
}

TriggerPulseOutput rpm_rev_limit_pulse_output(const DetailsMap* details, int target_force)
{
    if (target_force <= 0) {
        return {};
    }
    return strong_style(details) ? strong_rev_pulse(details, target_force) : soft_rev_pulse(details, target_force);
}

}  // namespace orv
