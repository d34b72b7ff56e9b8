#include "engines/haptic/haptic_effect_engine.h"

#include "output/haptic_event_builders.h"

namespace orv {

namespace {

// An absent race flag counts as racing: not every layout carries it.
bool frame_is_live(const TelemetryFrame& frame)
{
    return frame.parsed && frame.is_race_on.value_or(true);
}

}  // namespace

HapticEffectEngine::HapticEffectEngine(const MonotonicClock& clock) : clock_(clock) {}

const std::vector<OutputEventPayload>& HapticEffectEngine::process_frame(
    const TelemetryFrame& frame, const EffectSettingsMap& effects, const EffectGainsMap* gains)
{
    const double now_seconds = clock_.now_seconds();
    last_payloads_.clear();
    last_source_payloads_.clear();
    if (frame_is_live(frame)) {
        run_effects({.frame = frame, .effects = effects, .gains = gains, .now_seconds = now_seconds});
    } else {
        append_release_events();
        reset_states();
    }
    rebuild_haptic_debug_specs(last_payloads_, now_seconds, last_haptic_output_specs_);
    return last_payloads_;
}

void HapticEffectEngine::reset()
{
    reset_states();
    last_payloads_.clear();
    last_source_payloads_.clear();
    last_haptic_output_specs_.clear();
}

// The order is the order in which the output server receives the events.
void HapticEffectEngine::run_effects(const HapticEffectContext& context)
{
    HapticEventSink out(last_payloads_, last_source_payloads_);
    append_gear_shift_events(context, gear_shift, out);
    append_rumble_kerbs_events(context, rumble_kerbs, out);
    append_tire_limit_load_events(context, tire_limit, out);
    append_wheelspin_buzz_events(context, wheelspin_buzz, out);
    append_accel_g_punch_haptic_events(context, accel_g_punch_haptic, out);
    append_rev_limit_events(context, rev_limit, out);
    append_road_bumps_events(context, road_bumps, out);
    append_impact_events(context, impacts, out);
}

// The continuous effects keep playing their last event in the output server
// until told otherwise, so each one still sounding gets a silent event before
// the pause. One-shot effects (gear shift, impacts) need none.
void HapticEffectEngine::append_release_events()
{
    if (rumble_kerbs.active) {
        last_payloads_.push_back(orv::rumble_kerbs({.front_left = 0.0, .front_right = 0.0, .volume = 0.0}));
    }
    if (tire_limit.active) {
        last_payloads_.push_back(orv::tire_limit_load({.left = 0.0, .right = 0.0, .volume = 0.0}));
    }
    if (wheelspin_buzz.active) {
        last_payloads_.push_back(orv::wheelspin_buzz({.left = 0.0, .right = 0.0, .volume = 0.0}));
    }
    if (accel_g_punch_haptic.last_level > 0.0) {
        last_payloads_.push_back(orv::accel_g_punch_haptic({.left = 0.0, .right = 0.0, .volume = 0.0}));
    }
    if (rev_limit.output_active) {
        last_payloads_.push_back(orv::rev_limit({.rpm = 0.0, .max_rpm = 0.0, .volume = 0.0}));
    }
    if (road_bumps.active) {
        last_payloads_.push_back(orv::road_bumps({.left = 0.0, .right = 0.0, .volume = 0.0}));
    }
}

void HapticEffectEngine::reset_states()
{
    gear_shift = {};
    rumble_kerbs = {};
    road_bumps = {};
    tire_limit = {};
    wheelspin_buzz = {};
    accel_g_punch_haptic = {};
    rev_limit = {};
    impacts = {};
}

}  // namespace orv
