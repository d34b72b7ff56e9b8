#pragma once

#include "state/debug_output_state.h"

#include <optional>

namespace orv {

// The two adaptive triggers, each drawn as one gauge of the Trigger HUD.
enum class TriggerHudSide { L2, R2 };

// A repeating push of the trigger motor as the engines report it: its
// strength in the engine's own units, how often it repeats and where on the
// trigger's travel it starts (percent).
struct TriggerHudOscillation {
    double amplitude = 0.0;
    double rate = 0.0;
    double start_percent = 0.0;
};

// What one trigger currently feels like: the strongest resistance, the wall
// that resistance covers (percent of travel, start <= end), the strongest
// strong pulse and the strongest soft vibration, all within their ranges.
struct TriggerHudOutput {
    double force = 0.0;  // 0..255
    double wall_start = 0.0;
    double wall_end = 100.0;
    std::optional<TriggerHudOscillation> pulse;  // amplitude 0..255, rate 0..255
    std::optional<TriggerHudOscillation> vibration;  // amplitude 0..8, rate 0..180 Hz
};

// The oscillation a gauge animates: amplitude as a share of its maximum
// (0..1) and its frequency.
struct TriggerHudGaugePulse {
    double amplitude = 0.0;
    double frequency = 0.0;
    double start_percent = 0.0;
};

// An output that has not changed for this long belongs to an effect
// that has let go without the engine removing it: the gauge ignores it.
inline constexpr double TRIGGER_HUD_STALE_SECONDS = 0.45;

// Gathers the fresh outputs of one trigger at `now_seconds`: the brake effects
// drive L2, every other effect R2. Out-of-range and non-finite values are
// brought into range.
TriggerHudOutput summarize_trigger_output(const TriggerDebugState& debug, TriggerHudSide side, double now_seconds);

// The soft vibration when it moves, else the strong pulse (its rate kept to
// 1..40) when it moves, else none.
std::optional<TriggerHudGaugePulse> displayed_trigger_pulse(const TriggerHudOutput& output);

}  // namespace orv
