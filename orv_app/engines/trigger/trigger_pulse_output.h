#pragma once

#include <initializer_list>

namespace orv {

// What a trigger effect adds on top of its resistance: a strong pulse (the
// trigger's own pulse at a rate) and/or a soft pulse (a vibration felt from a
// zone of the travel on). All zero means no pulse.
struct TriggerPulseOutput {
    int display = 0;  // 0..255, the strength the trigger HUD shows
    int pulse = 0;  // 0..255, strong pulse amplitude
    int pulse_rate = 0;  // 0..255, strong pulse rate
    int vibrate_amp = 0;  // 0..8, soft pulse amplitude
    int vibrate_freq = 0;  // Hz, soft pulse frequency
    int vibrate_start_zone = 0;  // 0..9, the zone from which the soft pulse is felt

    friend bool operator==(const TriggerPulseOutput&, const TriggerPulseOutput&) = default;
};

// The soft pulse amplitude (0..8) of a strength in percent: 0 stays 0, any
// other strength is at least 1. The percent is truncated first.
int percent_to_soft_amplitude(double percent);

// The zone from which a soft pulse starts for a wall at `wall_percent` of the
// travel: the wall's own zone (0..9), moved `margin_zones` (0..9) earlier.
int soft_pulse_start_zone(double wall_percent, double margin_zones);

// The pulse faded by `gain` (clamped to 0..1). Amplitudes and the display
// shrink but never round away while the gain is positive; a rate or
// frequency without its amplitude is dropped.
TriggerPulseOutput apply_pulse_gain(const TriggerPulseOutput& pulse, double gain);

// One pulse from several on the same trigger: the strong part of the output
// with the largest `pulse`, the soft part of the one with the largest
// `vibrate_amp` (the earlier among equals; an all-zero output is never
// chosen), and the larger display of the two chosen outputs.
TriggerPulseOutput merge_pulse_outputs(std::initializer_list<TriggerPulseOutput> outputs);

}  // namespace orv
