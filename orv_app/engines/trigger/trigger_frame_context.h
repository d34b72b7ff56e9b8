#pragma once

#include "common/clock.h"
#include "engines/effect_gains.h"
#include "engines/trigger/trigger_debug_specs.h"
#include "output/output_event_payload.h"
#include "settings_model/effect_setting.h"
#include "telemetry/telemetry_frame.h"

#include <span>
#include <string_view>
#include <vector>

namespace orv {

// The controller's trigger positions as the output server last reported them.
struct TriggerInputState {
    double dualsense_left_percent = 0.0;  // L2, 0..100
    double dualsense_right_percent = 0.0;  // R2, 0..100
    double dualsense_input_at = 0.0;  // monotonic seconds they were received, >= 0

    friend bool operator==(const TriggerInputState&, const TriggerInputState&) = default;
};

// Everything a trigger channel or effect may read for one frame. Built by the
// engine on the stack for each frame and borrowed by every step: nothing is
// copied.
struct TriggerFrameContext {
    const TelemetryFrame& frame;
    const EffectSettingsMap& effects;  // the trigger effects; a missing one is disabled
    std::span<const OutputEventPayload> source_payloads;  // the haptic engine's, same frame
    const EffectGainsMap* gains = nullptr;  // the drift rumble fade's; null means no fade
    double now_seconds = 0.0;  // monotonic time of this frame, read once
    const WallClock& wall_clock;  // the `ts` of every event
    const TriggerInputState& inputs;

    // The live setting of `name`, or null when the map has none.
    const EffectSetting* effect(std::string_view name) const { return effects.get(name); }
    // Present and switched on.
    bool enabled(std::string_view name) const;
    // The effect's details, or null for a missing effect (read as empty).
    const DetailsMap* details(std::string_view name) const;
    // The effect's output factor 0..1; 1 when nothing fades it.
    double gain(std::string_view name) const { return effect_gain(gains, name); }
};

// Where a step writes its results: events in the order the output server
// must receive them, and its entries of the trigger debug spec map.
struct TriggerFrameOutput {
    std::vector<OutputEventPayload>& events;
    TriggerOutputSpecMap& specs;
};

}  // namespace orv
