/*
 * Steps two values within 0..1 towards their targets and keeps no state: the caller passes the
 * last result back as `previous`. The oversteer component closes a fixed share of its gap per
 * call, whatever the time between calls. The score closes a time-dependent share when rising but
 * falls at a linear rate. Both end in the same snap to 0.
 */
#include "engines/drift/drift_smoothing.h"

#include "common/numeric.h"

#include <algorithm>

namespace orv {

namespace {

constexpr double OVERSTEER_RISE_FACTOR = 0.34;
constexpr double OVERSTEER_FALL_FACTOR = 0.16;
constexpr double FIRST_SCORE_RISE_FACTOR = 0.55;
constexpr double SCORE_RISE_BASE_FACTOR = 0.45;
constexpr double SCORE_RISE_FACTOR_PER_SECOND = 3.0;
constexpr double SCORE_RISE_MAX_FACTOR = 0.85;
// The decay of a frame that arrives with no measurable gap still counts as
// half a 60 Hz frame, so repeated time stamps cannot freeze a falling score.
constexpr double MIN_DECAY_STEP_SECONDS = 1.0 / 120.0;
constexpr double SNAP_TARGET_BELOW = 0.025;
constexpr double SNAP_VALUE_BELOW = 0.035;

double snapped_to_zero(double target, double value)
{
    return target < SNAP_TARGET_BELOW && value < SNAP_VALUE_BELOW ? 0.0 : value;
}

// Expects a step already clamped, so a negative or NaN gap arrives as exactly 0 too. At 1/60 s the
// factor is 0.45 + 0.05 = 0.50; the 0.85 cap is reached from about 0.133 s.
double score_rise_factor(double elapsed_seconds)
{
    if (elapsed_seconds == 0.0) {
        return FIRST_SCORE_RISE_FACTOR;
    }
    return std::min(SCORE_RISE_MAX_FACTOR, SCORE_RISE_BASE_FACTOR + SCORE_RISE_FACTOR_PER_SECOND * elapsed_seconds);
}

}  // namespace

double smooth_oversteer_component(double previous, double target)
{
    const double bounded_target = clamp_finite(target, 0.0, 1.0);
    const double current = clamp_finite(previous, 0.0, 1.0);
    const double factor = bounded_target >= current ? OVERSTEER_RISE_FACTOR : OVERSTEER_FALL_FACTOR;
    const double next = current + (bounded_target - current) * factor;
    return clamp_finite(snapped_to_zero(bounded_target, next), 0.0, 1.0);
}

double smooth_drift_score(double previous, double target, double elapsed_seconds)
{
    const double bounded_target = clamp_finite(target, 0.0, 1.0);
    const double current = clamp_finite(previous, 0.0, 1.0);
    const double step_seconds = clamp_finite(elapsed_seconds, 0.0, DRIFT_SCORE_MAX_STEP_SECONDS);
    double next = 0.0;
    if (bounded_target >= current) {
        next = current + (bounded_target - current) * score_rise_factor(step_seconds);
    } else {
        const double decay = DRIFT_SCORE_DECAY_PER_SECOND * std::max(step_seconds, MIN_DECAY_STEP_SECONDS);
        // A 1/60 s step takes off about 0.0047; the max keeps the score from falling past its
        // target.
        next = std::max(bounded_target, current - decay);
    }
    return clamp_finite(snapped_to_zero(bounded_target, next), 0.0, 1.0);
}

}  // namespace orv
