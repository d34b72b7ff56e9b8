#pragma once

#include "engines/haptic/haptic_effect_context.h"
#include "engines/haptic/haptic_event_sink.h"

namespace orv {

// What "Wheelspin Buzz" remembers between frames.
// The engine's release step reads `active`; the rest belongs to the effect.
struct WheelspinBuzzState {
    // Per-side envelopes, 0..1, before the drift gain and the balance: they
    // keep running while the drift fade silences the buzz.
    double left_level = 0.0;
    double right_level = 0.0;
    bool active = false;  // a side is above 0; a release is owed while set
};

// "Wheelspin Buzz": a per-side buzz while the driven wheels spin under
// throttle, scaled by the drift rumble fade gain (`context.gains`). At most
// one WHEELSPIN_BUZZ event per frame: every frame while a side is above 0,
// then one with volume 0.
void append_wheelspin_buzz_events(const HapticEffectContext& context, WheelspinBuzzState& state, HapticEventSink& out);

}  // namespace orv
