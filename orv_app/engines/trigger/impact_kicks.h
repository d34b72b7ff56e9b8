#pragma once

#include "engines/trigger/trigger_frame_context.h"
#include "output/output_event_payload.h"

#include <optional>

namespace orv {

// The trigger's answer to the haptic engine's impact source payloads. Both
// are one-shot and stateless: the haptic engine's impact cooldowns already
// limit how often they fire.

// "Collision Kick": a "TRIGGER_COLLISION_KICK" for an "IMPACT_SIDE" or
// "IMPACT" payload strong enough to matter, on the side the car was pushed
// towards.
std::optional<OutputEventPayload> collision_kick_payload(
    const TriggerFrameContext& context, const OutputEventPayload& source);

// "Impact Tick": a short soft pulse, "TRIGGER_IMPACT_TICK", for an
// "IMPACT_SMASHABLE" payload.
std::optional<OutputEventPayload> impact_tick_payload(
    const TriggerFrameContext& context, const OutputEventPayload& source);

}  // namespace orv
