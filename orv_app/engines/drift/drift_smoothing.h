#pragma once

namespace orv {

// The score may fall by at most this much per second, so a drift that
// flickers for a frame or two does not drop out of drift mode.
inline constexpr double DRIFT_SCORE_DECAY_PER_SECOND = 0.28;

// The longest gap between two score updates that is taken at face value: a
// stalled stream must not make the score jump on its first frame back.
inline constexpr double DRIFT_SCORE_MAX_STEP_SECONDS = 0.2;

// One per-frame step of the oversteer component towards `target` (both
// clamped to 0..1): fast to rise (0.34 of the gap), slow to fall (0.16), and
// snapped to 0 once both are near it so it does not linger as a tail.
double smooth_oversteer_component(double previous, double target);

// One step of the drift score towards `target` (both clamped to 0..1).
// `elapsed_seconds` is the time since the previous step, 0 for the first; it
// is clamped to 0..DRIFT_SCORE_MAX_STEP_SECONDS here (NaN counts as 0). Rises
// quickly, falls by at most DRIFT_SCORE_DECAY_PER_SECOND, snaps to 0 near 0.
double smooth_drift_score(double previous, double target, double elapsed_seconds);

}  // namespace orv
