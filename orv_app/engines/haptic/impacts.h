#pragma once

#include "engines/haptic/haptic_effect_context.h"
#include "engines/haptic/haptic_event_sink.h"
#include "engines/haptic/impact_steer_history.h"
#include "common/clock.h"
#include "telemetry/telemetry_frame.h"

#include <optional>

namespace orv {

// What impact detection remembers between frames. Impacts are one-shot, so
// the release step reads nothing here. The cool-down times start at "never":
// the receivers start with the monotonic clock near its origin, and a hit in
// the first fraction of a second must not count as a repeat of nothing.
struct ImpactState {
    std::optional<TelemetryFrame> previous_frame;  // absent until the first frame after a reset
    double previous_at = 0.0;  // monotonic seconds of previous_frame
    double last_impact_at = NEVER_SECONDS;  // the last wall impact ("Impacts")
    double last_side_impact_at = NEVER_SECONDS;
    double last_smashable_impact_at = NEVER_SECONDS;
    SteerHistory steer_history;  // kept while the effects are off: detection always runs
};

// "Impact - Side", "Impact - Smashable" and "Impacts": one-shot events for
// collisions detected from consecutive frames. Every detected impact is
// recorded as a source payload (the trigger engine's collision kick and
// impact tick follow them) and returned only when its effect is enabled, in
// the order side, smashable, wall. One-shot, so nothing is owed on release.
void append_impact_events(const HapticEffectContext& context, ImpactState& state, HapticEventSink& out);

}  // namespace orv
