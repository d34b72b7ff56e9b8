#pragma once

#include "common/clock.h"
#include "engines/effect_gains.h"
#include "engines/trigger/brake_channel.h"
#include "engines/trigger/throttle_channel.h"
#include "engines/trigger/trigger_debug_specs.h"
#include "engines/trigger/trigger_frame_context.h"
#include "output/output_event_payload.h"
#include "settings_model/effect_setting.h"
#include "telemetry/telemetry_frame.h"

#include <span>
#include <vector>

namespace orv {

// Turns each telemetry frame into adaptive-trigger events: the L2 (brake)
// channel, the R2 (throttle) channel, then the one-shot effects derived from
// the haptic engine's source payloads of the same frame. Keeps a debug spec
// per trigger effect for the trigger debug HUD. Single-threaded; time comes
// only from the injected clocks.
class TriggerEffectEngine {
public:
    TriggerEffectEngine(const MonotonicClock& clock, const WallClock& wall_clock);

    // The controller's L2 and R2 positions (clamped to 0..100; anything that is
    // not a number counts as 0) and the monotonic time they were received (at
    // least 0). Called before every process_frame with the latest report.
    void update_trigger_input(double left_percent, double right_percent, double received_at_seconds);

    // The events of this frame, in the order the output server must receive
    // them. While the frame is not parsed or the race is off: the events that
    // let go of whatever the triggers still hold, and the engine starts over.
    // `effects` is the live trigger effects map (a missing effect counts as
    // disabled); `source_payloads` the haptic engine's of the same frame;
    // `gains` the drift rumble fade's factors or null. The reference is
    // last_payloads() and stays valid until the next call.
    const std::vector<OutputEventPayload>& process_frame(const TelemetryFrame& frame,
        const EffectSettingsMap& effects, std::span<const OutputEventPayload> source_payloads = {},
        const EffectGainsMap* gains = nullptr);

    // Every state back to its start and both outputs empty; the trigger
    // positions are kept (they describe the controller, not the drive).
    void reset();

    const std::vector<OutputEventPayload>& last_payloads() const { return last_payloads_; }
    const TriggerOutputSpecMap& last_trigger_output_specs() const { return last_trigger_output_specs_; }
    const TriggerInputState& trigger_input() const { return trigger_input_; }

    // The state records of each channel. Public so that the channels' tests
    // and diagnostics can look into them; only the engine writes them.
    BrakeChannelState brake;
    ThrottleChannelState throttle;
    bool kerb_wave_active = false;

private:
    void run_channels(const TriggerFrameContext& context);
    void release_all();
    void reset_states();

    const MonotonicClock& clock_;
    const WallClock& wall_clock_;
    TriggerInputState trigger_input_;
    std::vector<OutputEventPayload> last_payloads_;
    TriggerOutputSpecMap last_trigger_output_specs_;
};

}  // namespace orv
