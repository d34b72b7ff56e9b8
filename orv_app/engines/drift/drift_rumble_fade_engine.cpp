/*
 * Takes each frame through raw score, smoothing, mode tracking and finally the gains. The order
 * matters, because the tracker must see the score smoothed in this same frame and the gains depend
 * on the tracker's new state. The clock is read once, so score and mode share one time. A frame
 * that is not live or a disabled setting clears all of it, and a drift must then build up from
 * zero.
 */
#include "engines/drift/drift_rumble_fade_engine.h"

#include "engines/drift/drift_fade_gains.h"
#include "engines/drift/drift_smoothing.h"

namespace orv {

// The clock is held by reference and must outlive the engine.
DriftRumbleFadeEngine::DriftRumbleFadeEngine(const MonotonicClock& clock) : clock_(clock) {}

const EffectGainsMap& DriftRumbleFadeEngine::update(
    const TelemetryFrame& frame, const EffectSettingsMap& trigger_effects)
{
    return update(frame, trigger_effects.get(DRIFT_RUMBLE_FADE));
}

const EffectGainsMap& DriftRumbleFadeEngine::update(const TelemetryFrame& frame, const EffectSetting* drift_setting)
{
    if (!frame_is_live(frame) || drift_setting == nullptr || !drift_setting->enabled) {
        return reset_and_return_no_gains();
    }
    const double now = clock_.now_seconds();
    update_score(frame, now);
    // Read again on each frame, so a changed strictness also moves the thresholds of a fade
    // already in force.
    const double strictness =
        read_drift_level(drift_setting->details, "condition_strictness", CONDITION_STRICTNESS_FALLBACK);
    mode_.advance(score_, now, drift_fade_thresholds(strictness));

    if (!mode_.suppression_active()) {
        last_gains_.clear();
        return last_gains_;
    }
    write_drift_fade_gains(drift_setting->details, last_gains_);
    return last_gains_;
}

void DriftRumbleFadeEngine::reset()
{
    score_calculator_.reset();
    mode_.reset();
    score_ = 0.0;
    score_last_update_ = 0.0;
    last_gains_.clear();
}

bool DriftRumbleFadeEngine::frame_is_live(const TelemetryFrame& frame)
{
    // An absent race flag counts as racing: not every layout sends it.
    return frame.parsed && frame.is_race_on.value_or(true);
}

void DriftRumbleFadeEngine::update_score(const TelemetryFrame& frame, double now)
{
    const double target = score_calculator_.compute(frame);
    // 0 marks "no update yet"; the smoothing clamps the gap itself.
    const double elapsed_seconds = score_last_update_ == 0.0 ? 0.0 : now - score_last_update_;
    score_last_update_ = now;
    score_ = smooth_drift_score(score_, target, elapsed_seconds);
}

const EffectGainsMap& DriftRumbleFadeEngine::reset_and_return_no_gains()
{
    reset();
    // The reset has just emptied this map, so it serves as the empty result.
    return last_gains_;
}

}  // namespace orv
