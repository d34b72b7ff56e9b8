#pragma once

namespace orv {

// Drift mode hysteresis on the smoothed score: enter at DRIFT_MODE_ENTER_SCORE
// held for DRIFT_MODE_ENTER_HOLD_SECONDS, keep the hold alive while at
// DRIFT_MODE_KEEP_SCORE or above, leave only at DRIFT_MODE_RELEASE_SCORE or
// below once the hold has run out.
inline constexpr double DRIFT_MODE_ENTER_SCORE = 0.56;
inline constexpr double DRIFT_MODE_ENTER_HOLD_SECONDS = 0.3;
inline constexpr double DRIFT_MODE_KEEP_SCORE = 0.5;
inline constexpr double DRIFT_MODE_RELEASE_SCORE = 0.18;
inline constexpr double DRIFT_MODE_HOLD_SECONDS = 2.2;

// Where the fade (suppression) starts, how long the score must stay there
// first, and below which score a fade in force ends.
struct DriftFadeThresholds {
    double entry_score = 0.0;
    double hold_seconds = 0.0;
    double release_score = 0.0;
};

// For a `condition_strictness` level 0..10 (clamped). A higher level is
// looser: the fade starts at a lower score after a shorter hold.
DriftFadeThresholds drift_fade_thresholds(double condition_strictness);

// The two nested states of the drift detector: drift mode (off, candidate
// since `candidate_since`, on until at least `hold_until`) and, inside it,
// the fade (off, pending since `high_score_since`, on). Times are monotonic
// seconds; 0 marks an unset time.
class DriftModeTracker {
public:
    // One frame: `score` is the smoothed drift score, `now` the frame's time.
    void advance(double score, double now, const DriftFadeThresholds& thresholds);
    void reset();

    bool active() const { return active_; }
    bool suppression_active() const { return suppression_active_; }
    double hold_until() const { return hold_until_; }
    double candidate_since() const { return candidate_since_; }
    double high_score_since() const { return high_score_since_; }

private:
    void advance_drift_mode(double score, double now);
    void advance_fade(double score, double now, const DriftFadeThresholds& thresholds);
    void end_fade();

    bool active_ = false;
    double hold_until_ = 0.0;
    double candidate_since_ = 0.0;
    double high_score_since_ = 0.0;
    bool suppression_active_ = false;
};

}  // namespace orv
