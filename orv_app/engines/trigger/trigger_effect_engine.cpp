#include "engines/trigger/trigger_effect_engine.h"

#include "common/numeric.h"
#include "engines/trigger/kerb_wave.h"
#include "engines/trigger/transient_kicks.h"

#include <cmath>

namespace orv {

namespace {

// An absent race flag counts as racing: not every layout carries it.
bool frame_drives_triggers(const TelemetryFrame& frame)
{
    return frame.parsed && frame.is_race_on.value_or(true);
}

double received_at_or_zero(double seconds)
{
    return std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

}  // namespace

TriggerEffectEngine::TriggerEffectEngine(const MonotonicClock& clock, const WallClock& wall_clock)
    : clock_(clock), wall_clock_(wall_clock)
{
}

void TriggerEffectEngine::update_trigger_input(double left_percent, double right_percent, double received_at_seconds)
{
    trigger_input_ = {
        .dualsense_left_percent = clamp_finite(left_percent, 0.0, 100.0),
        .dualsense_right_percent = clamp_finite(right_percent, 0.0, 100.0),
        .dualsense_input_at = received_at_or_zero(received_at_seconds),
    };
}

const std::vector<OutputEventPayload>& TriggerEffectEngine::process_frame(const TelemetryFrame& frame,
    const EffectSettingsMap& effects, std::span<const OutputEventPayload> source_payloads, const EffectGainsMap* gains)
{
    last_payloads_.clear();
    if (!frame_drives_triggers(frame)) {
        release_all();
        reset_states();
        return last_payloads_;
    }
    run_channels({
        .frame = frame,
        .effects = effects,
        .source_payloads = source_payloads,
        .gains = gains,
        .now_seconds = clock_.now_seconds(),
        .wall_clock = wall_clock_,
        .inputs = trigger_input_,
    });
    return last_payloads_;
}

void TriggerEffectEngine::reset()
{
    reset_states();
    last_payloads_.clear();
}

// The order is the order in which the output server receives the events.
void TriggerEffectEngine::run_channels(const TriggerFrameContext& context)
{
    TriggerFrameOutput out{last_payloads_, last_trigger_output_specs_};
    append_brake_payloads(context, brake, out);
    append_throttle_payloads(context, throttle, out);
    append_transient_payloads(context, kerb_wave_active, out);
}

// The triggers keep the last effect they were given until told otherwise, so
// each channel still holding something gets one event that lets go.
void TriggerEffectEngine::release_all()
{
    TriggerFrameOutput out{last_payloads_, last_trigger_output_specs_};
    append_brake_release(brake, wall_clock_, out);
    append_throttle_release(throttle, wall_clock_, out);
    append_kerb_wave_release(kerb_wave_active, wall_clock_, out);
}

void TriggerEffectEngine::reset_states()
{
    brake = {};
    throttle = {};
    kerb_wave_active = false;
    last_trigger_output_specs_.clear();
}

}  // namespace orv
