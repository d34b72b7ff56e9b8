#include "engines/trigger/transient_kicks.h"

#include "engines/trigger/gear_shift_kick.h"
#include "engines/trigger/impact_kicks.h"
#include "engines/trigger/kerb_wave.h"

#include <optional>
#include <utility>

namespace orv {

namespace {

std::optional<OutputEventPayload> transient_payload(
    const TriggerFrameContext& context, const OutputEventPayload& source, bool& kerb_wave_active)
{
    if (source.name == "GEAR_SHIFT") {
        return gear_shift_kick_payload(context, source);
    }
    if (source.name == "IMPACT_SIDE" || source.name == "IMPACT") {
        return collision_kick_payload(context, source);
    }
    if (source.name == "IMPACT_SMASHABLE") {
        return impact_tick_payload(context, source);
    }
    if (source.name == "RUMBLE_KERBS") {
        return kerb_wave_payload(context, source, kerb_wave_active);
    }
    return std::nullopt;
}

}  // namespace

// The events keep the order in which the haptic engine recorded their
// sources; one frame may carry several (a side and a wall impact, say).
void append_transient_payloads(const TriggerFrameContext& context, bool& kerb_wave_active, TriggerFrameOutput& out)
{
    for (const OutputEventPayload& source : context.source_payloads) {
        if (std::optional<OutputEventPayload> event = transient_payload(context, source, kerb_wave_active)) {
            out.events.push_back(std::move(*event));
        }
    }
}

}  // namespace orv
