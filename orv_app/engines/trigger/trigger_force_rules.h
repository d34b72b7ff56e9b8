#pragma once

#include "engines/trigger/trigger_detail_reading.h"

namespace orv {

// The rules every continuous trigger force shares: its per-effect state, the
// time step between frames, the pedal hysteresis, the gain and the soft onset.

// One continuous force effect's memory between frames.
struct TriggerForceState {
    bool active = false;  // the pedal hysteresis state of pedal-driven effects
    double smoothed_force = 0.0;  // 0..255, before rounding
    double previous_at = 0.0;  // monotonic seconds of the last step; 0 = never
    int last_sent_force = 0;  // 0..255, what the last event carried

    friend bool operator==(const TriggerForceState&, const TriggerForceState&) = default;
};

// The soft onset time of a force, read by every smoothed effect.
inline constexpr IntegerDetail SMOOTH_START_MS{"smooth_start_ms", 80, 0, 300};

// The longest step a force may take in one frame: a stalled stream must not
// make a soft onset jump when frames resume.
inline constexpr double MAX_FORCE_TIME_STEP_SECONDS = 0.1;

// Seconds since the state's previous step (0 on its first use), clamped to
// 0..MAX_FORCE_TIME_STEP_SECONDS; remembers `now_seconds` for the next one.
double advance_time_step(TriggerForceState& state, double now_seconds);

struct PedalHysteresis {
    bool active = false;
    double release_point = 0.0;  // max(0, start - TRIGGER_RELEASE_MARGIN_PERCENT)
};

// An inactive effect engages when the pedal reaches `start_percent`; an active
// one holds until the pedal falls below the release point.
PedalHysteresis pedal_hysteresis(bool was_active, double pedal_percent, double start_percent);

// A percent detail as that share of the full force, 255.
double percent_of_full_force(const DetailsMap* details, const IntegerDetail& detail);

// round(force x gain) with the gain clamped to 0..1 and the result to 0..255.
// A positive force under a positive gain never rounds away to 0: a faded
// effect stays felt.
int apply_force_gain(double force, double gain);

// Moves the state's smoothed force towards `target` (clamped to 0..255) and
// returns it rounded. Falling targets are taken at once (letting go must be
// immediate); rising ones climb by max(1, target x dt / T) per frame, so the
// full rise takes `smooth_start_ms` T. T = 0 or dt = 0 takes the target at once.
int smooth_force(TriggerForceState& state, double target, double dt_seconds, double smooth_start_ms);

// A running effect's target as its event carries it: faded by the effect's
// gain, then smoothed with the effect's SMOOTH_START_MS.
int faded_smoothed_force(
    TriggerForceState& state, double target, double gain, const DetailsMap* details, double dt_seconds);

// Back to inactive with no force; the time of the last step is kept, so a
// channel that starts again still gets a soft onset.
void clear_force_state(TriggerForceState& state);

// Whether the state still holds a force the trigger may be playing.
bool force_state_is_live(const TriggerForceState& state);

}  // namespace orv
