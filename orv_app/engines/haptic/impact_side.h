#pragma once

#include "engines/haptic/impact_frames.h"
#include "output/output_event_payload.h"
#include "settings_model/effect_setting.h"

#include <optional>

namespace orv {

// "Impact - Side": a side swipe or scrape against a wall or a car while
// steering, told apart from kerbs and vertical bumps. Returns the
// `impact_side` event when the frame pair shows one (and stamps
// `last_side_impact_at`), whether or not `setting` is enabled: detection
// always runs, the setting only gives the details and the volume.
// `recent_steer` is the largest steer magnitude of the last half second.
std::optional<OutputEventPayload> detect_side_impact(
    const ImpactFrames& frames, double recent_steer, const EffectSetting* setting, double& last_side_impact_at);

}  // namespace orv
