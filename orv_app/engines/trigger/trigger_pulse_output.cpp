/*
 * Shapes the pulse part of trigger effects: it converts percentages into the soft pulse's small
 * integer scales, fades a finished pulse by a gain and merges several pulses into one. The
 * functions keep no state and return new values. Strong and soft parts are handled separately
 * throughout, so one can fade out or lose a merge while the other survives.
 */
#include "engines/trigger/trigger_pulse_output.h"

#include "common/numeric.h"
#include "engines/trigger/trigger_effect_names.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orv {

namespace {

constexpr int MAX_ZONE = 9;

int rounded_within(double value, int minimum, int maximum)
{
    // The clamp works on the 64-bit result, before the cast, so a large value cannot overflow the
    // int.
    return static_cast<int>(std::clamp<std::int64_t>(round_half_even_to_int(value), minimum, maximum));
}

// value x gain, kept at least 1 when it was positive and the gain is too.
int faded_amplitude(int value, double gain, int maximum)
{
    const int faded = rounded_within(value * gain, 0, maximum);
    return faded == 0 && value > 0 && gain > 0.0 ? 1 : faded;
}

}  // namespace

int percent_to_soft_amplitude(double percent)
{
    const std::int64_t whole_percent = truncate_to_int(clamp_finite(percent, 0.0, 100.0));
    if (whole_percent == 0) {
        return 0;
    }
    // 50 percent gives 4; 5 percent gives 0.4, which rounds to 0 and is lifted to 1. A strength of
    // 0.9 never gets here, since truncation made it 0.
    return rounded_within(
        static_cast<double>(whole_percent) * SOFT_PULSE_AMPLITUDE_MAX / 100.0, 1, SOFT_PULSE_AMPLITUDE_MAX);
}

int soft_pulse_start_zone(double wall_percent, double margin_zones)
{
    // A wall at 45 percent lies in zone 4, and a margin of 2 starts the pulse in zone 2. A wall at
    // 100 percent would be zone 10 and is held at 9.
    const double wall_zone = clamp_finite(std::floor(wall_percent / 10.0), 0.0, MAX_ZONE);
    const double margin = clamp_finite(margin_zones, 0.0, MAX_ZONE);
    return static_cast<int>(std::clamp(wall_zone - margin, 0.0, static_cast<double>(MAX_ZONE)));
}

TriggerPulseOutput apply_pulse_gain(const TriggerPulseOutput& pulse, double gain)
{
    const double bounded_gain = clamp_finite(gain, 0.0, 1.0);
    TriggerPulseOutput faded;
    faded.display = faded_amplitude(pulse.display, bounded_gain, 255);
    faded.pulse = faded_amplitude(pulse.pulse, bounded_gain, 255);
    faded.vibrate_amp = faded_amplitude(pulse.vibrate_amp, bounded_gain, SOFT_PULSE_AMPLITUDE_MAX);
    if (faded.pulse > 0) {
        faded.pulse_rate = pulse.pulse_rate;
    }
    if (faded.vibrate_amp > 0) {
        faded.vibrate_freq = pulse.vibrate_freq;
        faded.vibrate_start_zone = pulse.vibrate_start_zone;
    }
    return faded;
}

TriggerPulseOutput merge_pulse_outputs(std::initializer_list<TriggerPulseOutput> outputs)
{
    const TriggerPulseOutput* strong = nullptr;
    const TriggerPulseOutput* soft = nullptr;
    for (const TriggerPulseOutput& output : outputs) {
        if (output.pulse > (strong != nullptr ? strong->pulse : 0)) {
            strong = &output;
        }
        if (output.vibrate_amp > (soft != nullptr ? soft->vibrate_amp : 0)) {
            soft = &output;
        }
    }
    TriggerPulseOutput merged;
    if (strong != nullptr) {
        merged.pulse = strong->pulse;
        merged.pulse_rate = strong->pulse_rate;
        merged.display = strong->display;
    }
    if (soft != nullptr) {
        merged.vibrate_amp = soft->vibrate_amp;
        merged.vibrate_freq = soft->vibrate_freq;
        merged.vibrate_start_zone = soft->vibrate_start_zone;
        // Pulse 100 with display 120 merged with soft amplitude 5 and display 160 keeps both parts
        // and shows 160.
        merged.display = std::max(merged.display, soft->display);
    }
    return merged;
}

}  // namespace orv
