#pragma once

#include "output/output_event_payload.h"
#include "settings_model/effect_setting.h"
#include "telemetry/telemetry_frame.h"

#include <optional>

namespace orv {

// "Impact - Smashable": hitting a breakable object, read from the game's
// smashable fields (Horizon only; Motorsport sends 0 in both). Returns the
// `impact_smashable` event when `frame` shows a hit outside the repeat
// cooldown (and stamps `last_smashable_impact_at`), whether or not `setting`
// is enabled: detection always runs, the setting only gives the details and
// the volume.
std::optional<OutputEventPayload> detect_smashable_impact(
    const TelemetryFrame& frame, double now_seconds, const EffectSetting* setting, double& last_smashable_impact_at);

}  // namespace orv
