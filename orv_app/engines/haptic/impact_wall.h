#pragma once

#include "engines/haptic/impact_frames.h"
#include "output/output_event_payload.h"
#include "settings_model/effect_setting.h"

#include <optional>

namespace orv {

// "Impacts": a hard frontal hit, seen as a sudden loss of speed or a large
// acceleration spike between two frames. Returns the `impact` event when the
// frame pair shows one (and stamps `last_impact_at`), whether or not
// `setting` is enabled: detection always runs, the setting only gives the
// details and the volume.
std::optional<OutputEventPayload> detect_wall_impact(
    const ImpactFrames& frames, const EffectSetting* setting, double& last_impact_at);

}  // namespace orv
