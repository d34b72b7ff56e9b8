/*
 * Runs two nested state machines on the smoothed score, with the fade inside drift mode. Drift
 * mode advances first because the fade reads `active_` from the same frame and ends as soon as
 * drift mode does. The fade's hold starts counting only while drift mode is on, so the two waits
 * follow one another. Times must not run backwards.
 */
#include "engines/drift/drift_mode_tracker.h"

#include "common/numeric.h"

#include <algorithm>

namespace orv {

namespace {

constexpr double FADE_ENTRY_SCORE_STRICT = 0.82;
constexpr double FADE_ENTRY_SCORE_SPAN = 0.22;
constexpr double FADE_HOLD_SECONDS_STRICT = 2.8;
constexpr double FADE_HOLD_SECONDS_SPAN = 1.7;
constexpr double FADE_RELEASE_BELOW_ENTRY = 0.15;
constexpr double FADE_RELEASE_SCORE_MIN = 0.35;

}  // namespace

DriftFadeThresholds drift_fade_thresholds(double condition_strictness)
{
    const double looseness = clamp_finite(condition_strictness, 0.0, 10.0) / 10.0;
    // Level 5 gives looseness 0.5, hence entry 0.71, hold 1.95 s and release 0.56. Level 10 gives
    // 0.60, 1.1 s and 0.45.
    const double entry_score = FADE_ENTRY_SCORE_STRICT - FADE_ENTRY_SCORE_SPAN * looseness;
    return {
        .entry_score = entry_score,
        .hold_seconds = FADE_HOLD_SECONDS_STRICT - FADE_HOLD_SECONDS_SPAN * looseness,
        .release_score = std::max(FADE_RELEASE_SCORE_MIN, entry_score - FADE_RELEASE_BELOW_ENTRY),
    };
}

void DriftModeTracker::advance(double score, double now, const DriftFadeThresholds& thresholds)
{
    advance_drift_mode(score, now);
    advance_fade(score, now, thresholds);
}

void DriftModeTracker::reset()
{
    *this = DriftModeTracker{};
}

void DriftModeTracker::advance_drift_mode(double score, double now)
{
    if (score >= DRIFT_MODE_ENTER_SCORE) {
        if (candidate_since_ == 0.0) {
            candidate_since_ = now;
        }
        if (active_ || now - candidate_since_ >= DRIFT_MODE_ENTER_HOLD_SECONDS) {
            active_ = true;
            hold_until_ = now + DRIFT_MODE_HOLD_SECONDS;
        }
    } else if (active_ && score >= DRIFT_MODE_KEEP_SCORE) {
        hold_until_ = now + DRIFT_MODE_HOLD_SECONDS;
    } else {
        // One frame below the entry score discards a pending candidate, so a spike of 0.2 s never
        // turns drift mode on.
        candidate_since_ = 0.0;
    }
    // Both conditions are needed: a score of 0.3 keeps drift mode on even after the hold has run
    // out, while 0.1 ends it only 2.2 s after the last frame at 0.5 or above.
    if (score <= DRIFT_MODE_RELEASE_SCORE && now >= hold_until_) {
        active_ = false;
    }
}

void DriftModeTracker::advance_fade(double score, double now, const DriftFadeThresholds& thresholds)
{
    if (!active_ || score < thresholds.release_score) {
        end_fade();
        return;
    }
    if (score < thresholds.entry_score) {
        // Between release and entry a fade in force stays on, but a pending
        // one must start its hold again from the next high score.
        if (!suppression_active_) {
            high_score_since_ = 0.0;
        }
        return;
    }
    if (high_score_since_ == 0.0) {
        high_score_since_ = now;
    }
    if (now - high_score_since_ >= thresholds.hold_seconds) {
        suppression_active_ = true;
    }
}

void DriftModeTracker::end_fade()
{
    high_score_since_ = 0.0;
    suppression_active_ = false;
}

}  // namespace orv
