#pragma once

#include "common/clock.h"
#include "engines/drift/drift_mode_tracker.h"
#include "engines/drift/drift_score.h"
#include "engines/effect_gains.h"
#include "settings_model/effect_setting.h"
#include "telemetry/telemetry_frame.h"

#include <string_view>

namespace orv {

// Tones down wheelspin and throttle feedback during a sustained drift. It
// makes no output of its own: from each frame it follows a smoothed drift
// score through drift mode and, once the drift has lasted, returns the gains
// (0..1 per faded effect) that the haptic and trigger engines apply until the
// drift ends. Driven by the trigger effect "Drift Rumble Fade", whose details
// set how easily the fade starts and the level each faded effect keeps.
// Single-threaded; time comes only from the injected clock.
class DriftRumbleFadeEngine {
public:
    static constexpr std::string_view DRIFT_RUMBLE_FADE = "Drift Rumble Fade";
    static constexpr double CONDITION_STRICTNESS_FALLBACK = 5.0;

    explicit DriftRumbleFadeEngine(const MonotonicClock& clock);

    // One frame with the trigger effects map, from which the
    // "Drift Rumble Fade" setting is taken (missing counts as disabled).
    const EffectGainsMap& update(const TelemetryFrame& frame, const EffectSettingsMap& trigger_effects);

    // One frame with the "Drift Rumble Fade" setting, or null when absent.
    // Returns the gains in force: empty when no fade is, else one entry per
    // faded effect. A frame that is not parsed, the race going off and an
    // absent or disabled setting reset the engine and return an empty map.
    // The reference is last_gains() and stays valid until the next call.
    const EffectGainsMap& update(const TelemetryFrame& frame, const EffectSetting* drift_setting);

    // Every field back to its initial value.
    void reset();

    // Drift mode: a drift is recognised.
    bool active() const { return mode_.active(); }
    // The fade is on: gains are being returned.
    bool suppression_active() const { return mode_.suppression_active(); }
    // The smoothed drift score, 0..1.
    double score() const { return score_; }
    // Monotonic seconds of the last score update; 0 when none.
    double score_last_update() const { return score_last_update_; }
    double hold_until() const { return mode_.hold_until(); }
    double candidate_since() const { return mode_.candidate_since(); }
    double high_score_since() const { return mode_.high_score_since(); }
    double oversteer_component() const { return score_calculator_.oversteer_component(); }
    const EffectGainsMap& last_gains() const { return last_gains_; }

private:
    static bool frame_is_live(const TelemetryFrame& frame);
    void update_score(const TelemetryFrame& frame, double now);
    const EffectGainsMap& reset_and_return_no_gains();

    const MonotonicClock& clock_;
    DriftScoreCalculator score_calculator_;
    DriftModeTracker mode_;
    double score_ = 0.0;
    double score_last_update_ = 0.0;
    EffectGainsMap last_gains_;
};

}  // namespace orv
