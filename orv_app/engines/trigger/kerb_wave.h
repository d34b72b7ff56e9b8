#pragma once

#include "engines/trigger/trigger_frame_context.h"
#include "output/output_event_payload.h"

#include <optional>

namespace orv {

// "Kerb Wave": buzzes the triggers while a front wheel is on a kerb, driven
// by the haptic engine's kerb source payloads. `kerb_wave_active` is the
// engine's flag: a buzz with a side on was sent last.

// The "TRIGGER_KERB_BUZZ" event for one "RUMBLE_KERBS" source payload, if any.
std::optional<OutputEventPayload> kerb_wave_payload(
    const TriggerFrameContext& context, const OutputEventPayload& source, bool& kerb_wave_active);

// When a buzz is playing: clears the flag and sends one all-zero buzz.
void append_kerb_wave_release(bool& kerb_wave_active, const WallClock& wall_clock, TriggerFrameOutput& out);

}  // namespace orv
