#pragma once

#include "common/clock.h"
#include "engines/effect_gains.h"
#include "engines/haptic/accel_g_punch_haptic.h"
#include "engines/haptic/gear_shift_bite.h"
#include "engines/haptic/haptic_debug_specs.h"
#include "engines/haptic/impacts.h"
#include "engines/haptic/rev_limit.h"
#include "engines/haptic/road_bumps.h"
#include "engines/haptic/rumble_kerbs.h"
#include "engines/haptic/tire_limit_load.h"
#include "engines/haptic/wheelspin_buzz.h"
#include "output/output_event_payload.h"
#include "settings_model/effect_setting.h"
#include "telemetry/telemetry_frame.h"

#include <vector>

namespace orv {

// Turns each telemetry frame into the haptic events of the haptic effects, in
// a fixed order, and keeps what the later stages of the frame read: the
// source payloads for the trigger engine and the debug specs for the HUD.
// Single-threaded; time comes only from the injected clock.
class HapticEffectEngine {
public:
    explicit HapticEffectEngine(const MonotonicClock& clock);

    // The events of this frame, in the order the output server must receive
    // them. While the frame is not parsed or the race is off, the events that
    // silence the continuous effects still sounding, and the engine starts
    // over. `effects` is the live haptic effects map (a missing effect counts
    // as disabled); `gains` the drift rumble fade's factors or null. The
    // reference is last_payloads() and stays valid until the next call.
    const std::vector<OutputEventPayload>& process_frame(
        const TelemetryFrame& frame, const EffectSettingsMap& effects, const EffectGainsMap* gains = nullptr);

    // Every state record back to its start, the three outputs empty.
    void reset();

    const std::vector<OutputEventPayload>& last_payloads() const { return last_payloads_; }
    // Events of the last frame the trigger engine derives transient effects
    // from, recorded whether or not their haptic effect is enabled.
    const std::vector<OutputEventPayload>& last_source_payloads() const { return last_source_payloads_; }
    const HapticOutputSpecMap& last_haptic_output_specs() const { return last_haptic_output_specs_; }

    // One state record per effect family. Public so that the effects' tests
    // and diagnostics can look into them; only the engine writes them.
    GearShiftState gear_shift;
    RumbleKerbsState rumble_kerbs;
    RoadBumpsState road_bumps;
    TireLimitState tire_limit;
    WheelspinBuzzState wheelspin_buzz;
    AccelGPunchHapticState accel_g_punch_haptic;
    RevLimitState rev_limit;
    ImpactState impacts;

private:
    void run_effects(const HapticEffectContext& context);
    void append_release_events();
    void reset_states();

    const MonotonicClock& clock_;
    std::vector<OutputEventPayload> last_payloads_;
    std::vector<OutputEventPayload> last_source_payloads_;
    HapticOutputSpecMap last_haptic_output_specs_;
};

}  // namespace orv
