/*
 * Condenses the debug outputs of many effects into what one trigger is doing now, then picks the
 * single oscillation its gauge animates. summarize_trigger_output filters by side and age and
 * clamps each value before comparing it. displayed_trigger_pulse works on that summary and relies
 * on its ranges when it scales amplitudes to 0..1.
 */
#include "hud/trigger_hud_output.h"

#include "common/numeric.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace orv {

namespace {

constexpr double OUTPUT_MAX_FORCE = 255.0;
constexpr double OUTPUT_MAX_PERCENT = 100.0;
constexpr double MAX_PULSE_AMP = 255.0;
constexpr double MAX_PULSE_RATE = 255.0;
constexpr double MAX_VIBRATE_AMP = 8.0;
constexpr double MAX_VIBRATE_FREQ = 180.0;
constexpr double MIN_SHOWN_PULSE_RATE = 1.0;
constexpr double MAX_SHOWN_PULSE_RATE = 40.0;

bool drives_side(std::string_view effect, TriggerHudSide side)
{
    // The trailing space is part of the match, so a name that merely begins with "Brake" and goes
    // on without a space counts for R2.
    const bool brake = effect.starts_with("Brake ");
    return brake == (side == TriggerHudSide::L2);
}

bool is_fresh(const TriggerDebugSpec& spec, double now_seconds)
{
    // A NaN time stamp fails the comparison and counts as stale.
    return now_seconds - spec.updated_at < TRIGGER_HUD_STALE_SECONDS;
}

// Keeps the oscillation with the largest amplitude above 0; the earlier
// effect wins among equals.
void keep_strongest(std::optional<TriggerHudOscillation>& strongest, const TriggerHudOscillation& candidate)
{
    if (candidate.amplitude > 0.0 && (!strongest || candidate.amplitude > strongest->amplitude)) {
        strongest = candidate;
    }
}

}  // namespace

TriggerHudOutput summarize_trigger_output(const TriggerDebugState& debug, TriggerHudSide side, double now_seconds)
{
    TriggerHudOutput output;
    bool any_spec = false;
    for (const auto& [effect, spec] : debug.specs) {
        if (!drives_side(effect, side) || !is_fresh(spec, now_seconds)) {
            continue;
        }
        const double force = clamp_finite(spec.force, 0.0, OUTPUT_MAX_FORCE);
        // The wall is taken together with the force it belongs to, and equal forces keep the
        // earlier effect's wall. The flag lets the first fresh effect set the wall even at force
        // 0; without it the default 0..100 would stay.
        if (!any_spec || force > output.force) {
            output.force = force;
            output.wall_start = clamp_finite(spec.wall_start, 0.0, OUTPUT_MAX_PERCENT);
            output.wall_end = clamp_finite(spec.wall_end, 0.0, OUTPUT_MAX_PERCENT);
        }
        any_spec = true;
        // Pulse and vibration are chosen apart from the force, so the three may come from
        // different effects.
        keep_strongest(output.pulse, {clamp_finite(spec.pulse_amp, 0.0, MAX_PULSE_AMP),
                                      clamp_finite(spec.pulse_rate, 0.0, MAX_PULSE_RATE),
                                      clamp_finite(spec.pulse_start, 0.0, OUTPUT_MAX_PERCENT)});
        keep_strongest(output.vibration, {clamp_finite(spec.vibrate_amp, 0.0, MAX_VIBRATE_AMP),
                                          clamp_finite(spec.vibrate_freq, 0.0, MAX_VIBRATE_FREQ),
                                          clamp_finite(spec.vibrate_start, 0.0, OUTPUT_MAX_PERCENT)});
    }
    if (output.wall_start > output.wall_end) {
        std::swap(output.wall_start, output.wall_end);
    }
    return output;
}

std::optional<TriggerHudGaugePulse> displayed_trigger_pulse(const TriggerHudOutput& output)
{
    // A vibration with rate 0 gives way to the pulse however strong it is. With a pulse of
    // amplitude 51 and rate 60 the gauge then gets amplitude 0.2 and frequency 40.
    if (output.vibration && output.vibration->rate > 0.0) {
        return TriggerHudGaugePulse{output.vibration->amplitude / MAX_VIBRATE_AMP, output.vibration->rate,
                                    output.vibration->start_percent};
    }
    if (output.pulse && output.pulse->rate > 0.0) {
        return TriggerHudGaugePulse{output.pulse->amplitude / MAX_PULSE_AMP,
                                    std::clamp(output.pulse->rate, MIN_SHOWN_PULSE_RATE, MAX_SHOWN_PULSE_RATE),
                                    output.pulse->start_percent};
    }
    return std::nullopt;
}

}  // namespace orv
