#pragma once

#include "engines/effect_gains.h"
#include "settings_model/effect_setting.h"
#include "telemetry/telemetry_frame.h"

#include <string_view>

namespace orv {

// Everything a haptic effect may read for one frame. Built by the engine on
// the stack for each frame and borrowed by every effect: nothing is copied.
struct HapticEffectContext {
    const TelemetryFrame& frame;
    const EffectSettingsMap& effects;
    const EffectGainsMap* gains = nullptr;  // the drift rumble fade's; null means no fade
    double now_seconds = 0.0;  // monotonic time of this frame, read once

    // The live setting of `name`, or null when the map has none (which every
    // rule treats as disabled).
    const EffectSetting* effect(std::string_view name) const { return effects.get(name); }
};

}  // namespace orv
