/*
 * Decides how a brake wall reacts to front slip: it keeps its force, warns, or gives way.
 * apply_slip_response compares the slip level with two configured levels and leaves the warning to
 * warning_window_response, which picks one of three shapes. Nothing is stored between calls; the
 * kick takes its rhythm from the time passed in.
 */
#include "engines/trigger/brake_slip_response.h"

#include "common/numeric.h"
#include "engines/trigger/trigger_detail_reading.h"
#include "engines/trigger/trigger_effect_names.h"
#include "engines/trigger/trigger_force_rules.h"
#include "engines/trigger/trigger_pulse_style.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr IntegerDetail SLIP_PULSE_START_PERCENT{"slip_pulse_start_percent", 85, 10, 99};
constexpr IntegerDetail SLIP_PULSE_END_PERCENT{"slip_pulse_end_percent", 100, 100, 150};
constexpr IntegerDetail SLIP_DROP_LOW_PERCENT{"slip_drop_low_percent", 0, 0, 100};
constexpr IntegerDetail SLIP_PULSE_HIGH_PERCENT{"slip_pulse_high_percent", 35, 0, 100};
constexpr IntegerDetail SLIP_LOW_PERCENT{"slip_low_percent", 10, 0, 100};
constexpr IntegerDetail SLIP_PULSE_RATE{"slip_pulse_rate", 12, 1, SLIP_PULSE_RATE_MAX};
constexpr IntegerDetail SLIP_STRONG_PULSE_AMPLITUDE{"slip_strong_pulse_amplitude", 80, 1, 255};
constexpr IntegerDetail SLIP_STRONG_PULSE_RATE{"slip_strong_pulse_rate", 80, 1, 255};
constexpr IntegerDetail SLIP_SOFT_PULSE_AMPLITUDE{"slip_soft_pulse_amplitude", 2, 1, 8};
constexpr IntegerDetail SLIP_SOFT_PULSE_FREQUENCY{"slip_soft_pulse_frequency", 40, 1, NATIVE_SOFT_PULSE_FREQUENCY_MAX};
constexpr IntegerDetail SLIP_SOFT_PULSE_START_ZONE{"slip_soft_pulse_start_zone", 0, 0, 9};

// The resistance itself beats between a high and a low level.
double pulse_kick_force(const DetailsMap* details, double now_seconds)
{
    const auto rate = static_cast<double>(read_integer_detail(details, SLIP_PULSE_RATE));
    const double cycles = now_seconds * rate;
    const double phase = cycles - std::floor(cycles);
    return phase < 0.5 ? percent_of_full_force(details, SLIP_PULSE_HIGH_PERCENT)
                       : percent_of_full_force(details, SLIP_LOW_PERCENT);
}

TriggerPulseOutput strong_slip_pulse(const DetailsMap* details)
{
    const auto amplitude = static_cast<int>(read_integer_detail(details, SLIP_STRONG_PULSE_AMPLITUDE));
    return {
        .display = amplitude,
        .pulse = amplitude,
        .pulse_rate = static_cast<int>(read_integer_detail(details, SLIP_STRONG_PULSE_RATE)),
    };
}

// The amplitude counts in eighths, so `display` scales it to 0..255: amplitude 2 gives 63.75,
// shown as 64, and 8 gives 255.
TriggerPulseOutput soft_slip_pulse(const DetailsMap* details, double wall_percent)
{
    const auto amplitude = static_cast<int>(read_integer_detail(details, SLIP_SOFT_PULSE_AMPLITUDE));
    const auto margin = static_cast<double>(read_integer_detail(details, SLIP_SOFT_PULSE_START_ZONE));
    return {
        .display = static_cast<int>(round_half_even_to_int(255.0 * amplitude / 8.0)),
        .vibrate_amp = amplitude,
        .vibrate_freq = static_cast<int>(read_integer_detail(details, SLIP_SOFT_PULSE_FREQUENCY)),
        .vibrate_start_zone = soft_pulse_start_zone(wall_percent, margin),
    };
}

// The kick replaces the wall's force and sends no pulse, while the other two keep the force and
// add a pulse. The soft pulse is returned after the switch, so it also serves as the default.
SlipResponse warning_window_response(const DetailsMap* details, double base_force, double wall_percent, double now_seconds)
{
    switch (brake_slip_pulse_style(read_text_detail(details, "slip_pulse_style", "Soft Pulse"))) {
    case TriggerPulseStyle::PULSE_KICK:
        return {.force = pulse_kick_force(details, now_seconds), .pulse = {}};
    case TriggerPulseStyle::STRONG_PULSE:
        return {.force = base_force, .pulse = strong_slip_pulse(details)};
    case TriggerPulseStyle::SOFT_PULSE:
        break;
    }
    return {.force = base_force, .pulse = soft_slip_pulse(details, wall_percent)};
}

}  // namespace

BrakeWallTarget rounded_wall_target(const SlipResponse& response)
{
    return {.force = static_cast<int>(round_half_even_to_int(response.force)), .pulse = response.pulse};
}

SlipResponse apply_slip_response(
    const DetailsMap* details, double base_force, double slip_level, double wall_percent, double now_seconds)
{
    const double base = clamp_finite(base_force, 0.0, 255.0);
    const double level = std::max(0.0, slip_level);
    const double pulse_start_level = static_cast<double>(read_integer_detail(details, SLIP_PULSE_START_PERCENT)) / 100.0;
    const double drop_level = static_cast<double>(read_integer_detail(details, SLIP_PULSE_END_PERCENT)) / 100.0;
    // Tested first, so the drop wins even if the warning level is set above it. The remaining
    // force is a share of full force, not of `base_force`.
    if (level >= drop_level) {
        return {.force = percent_of_full_force(details, SLIP_DROP_LOW_PERCENT), .pulse = {}};
    }
    // With the levels at 85 and 100 percent, a slip level of 0.8 keeps the base force, 0.9 warns
    // if pulses are enabled, and 1.0 has already dropped above.
    if (!read_boolean_detail(details, "slip_pulse_enabled", false) || level < pulse_start_level) {
        return {.force = base, .pulse = {}};
    }
    return warning_window_response(details, base, wall_percent, now_seconds);
}

// This and the two functions below forward to the file-local helpers, so a change there reaches
// the brake walls and outside callers alike.
double slip_kick_force(const DetailsMap* details, double now_seconds)
{
    return pulse_kick_force(details, now_seconds);
}

TriggerPulseOutput slip_strong_pulse(const DetailsMap* details)
{
    return strong_slip_pulse(details);
}

TriggerPulseOutput slip_soft_pulse(const DetailsMap* details, double wall_percent)
{
    return soft_slip_pulse(details, wall_percent);
}

}  // namespace orv
