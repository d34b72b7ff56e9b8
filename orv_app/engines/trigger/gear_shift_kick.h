#pragma once

#include "engines/trigger/trigger_frame_context.h"
#include "output/output_event_payload.h"

#include <optional>
#include <string_view>

namespace orv {

// "Gear Shift Kick": a short kick on a trigger at every gear change, read
// from the haptic engine's "GEAR_SHIFT" source payload. A downshift is left
// to "Shift Down Howl" while that effect is enabled.

// The "TRIGGER_GEAR_SHIFT" event for one "GEAR_SHIFT" source payload, if any.
std::optional<OutputEventPayload> gear_shift_kick_payload(
    const TriggerFrameContext& context, const OutputEventPayload& source);

// Which trigger a kick goes to.
enum class KickSide {
    LEFT,
    RIGHT,
    BOTH,
};

// The side a `*_sides` detail names, trimmed and in any case: "left+right",
// "l+r", "both", "lr", "b" are both triggers; "1", "left", "l" the left one;
// "r", "2", "right" the right one. Anything else gives `fallback`.
KickSide kick_side_from_text(std::string_view text, KickSide fallback);

}  // namespace orv
