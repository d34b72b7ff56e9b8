/*
 * Turns a wanted trigger force into the whole number an event carries, with the memory between
 * frames held in a TriggerForceState the caller owns. The time step comes first in a frame,
 * because its result paces the smoothing, and the gain is applied before the smoothing. Apart from
 * clearing, nothing here writes last_sent_force, so the caller has to record what it sent.
 */
#include "engines/trigger/trigger_force_rules.h"

#include "common/numeric.h"
#include "engines/trigger/trigger_effect_names.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double MAX_FORCE = 255.0;

}  // namespace

double advance_time_step(TriggerForceState& state, double now_seconds)
{
    // `previous_at` 0 is the "never" marker; the negated test also treats a
    // NaN left by a broken clock as never.
    const bool first_use = !(state.previous_at > 0.0);
    const double dt = first_use ? 0.0 : clamp_finite(now_seconds - state.previous_at, 0.0, MAX_FORCE_TIME_STEP_SECONDS);
    state.previous_at = now_seconds;
    return dt;
}

PedalHysteresis pedal_hysteresis(bool was_active, double pedal_percent, double start_percent)
{
    const double release_point = std::max(0.0, start_percent - TRIGGER_RELEASE_MARGIN_PERCENT);
    // With a start of 30 the effect engages at 30, still holds at 27 and lets go below 26.
    const bool active = was_active ? pedal_percent >= release_point : pedal_percent >= start_percent;
    return {.active = active, .release_point = release_point};
}

double percent_of_full_force(const DetailsMap* details, const IntegerDetail& detail)
{
    return 255.0 * read_detail_number(details, detail) / 100.0;
}

int apply_force_gain(double force, double gain)
{
    const double bounded_gain = clamp_finite(gain, 0.0, 1.0);
    const auto faded = static_cast<int>(std::clamp<std::int64_t>(round_half_even_to_int(force * bounded_gain), 0, 255));
    // Force 2 under gain 0.2 is 0.4, which rounds to 0 and is raised to 1 here.
    if (faded == 0 && force > 0.0 && bounded_gain > 0.0) {
        return 1;
    }
    return faded;
}

int smooth_force(TriggerForceState& state, double target, double dt_seconds, double smooth_start_ms)
{
    const double bounded_target = clamp_finite(target, 0.0, MAX_FORCE);
    const bool takes_target_at_once =
        bounded_target <= state.smoothed_force || !(smooth_start_ms > 0.0) || !(dt_seconds > 0.0);
    if (takes_target_at_once) {
        state.smoothed_force = bounded_target;
    } else {
        // Target 200 with 80 ms and a 0.016 s step climbs 40 per frame, so it arrives in five
        // frames. The floor of 1 keeps small targets moving, and the min below stops an overshoot.
        const double rise = std::max(1.0, bounded_target * dt_seconds / (smooth_start_ms / 1000.0));
        state.smoothed_force = std::min(bounded_target, state.smoothed_force + rise);
    }
    return static_cast<int>(round_half_even_to_int(state.smoothed_force));
}

int faded_smoothed_force(
    TriggerForceState& state, double target, double gain, const DetailsMap* details, double dt_seconds)
{
    const int faded = apply_force_gain(target, gain);
    const auto smooth_start_ms = static_cast<double>(read_integer_detail(details, SMOOTH_START_MS));
    return smooth_force(state, faded, dt_seconds, smooth_start_ms);
}

void clear_force_state(TriggerForceState& state)
{
    state.active = false;
    state.smoothed_force = 0.0;
    state.last_sent_force = 0;
}

bool force_state_is_live(const TriggerForceState& state)
{
    // Both are checked because a target of 0 empties the smoothed force at once while
    // last_sent_force may still hold the earlier value.
    return state.last_sent_force > 0 || state.smoothed_force > 0.0;
}

}  // namespace orv
