#pragma once

#include "engines/haptic/haptic_effect_context.h"
#include "engines/haptic/haptic_event_sink.h"

namespace orv {

// What "Rumble Kerbs" remembers between frames.
struct RumbleKerbsState {
    bool active = false;  // the last kerb event was audible; a release is owed while set
    // Whether the last kerb event recorded as a source payload showed a wheel
    // on a kerb. The trigger engine's kerb wave keeps buzzing until it sees an
    // event without contact, so one such event is owed while this is set,
    // even when the haptic effect is off.
    bool last_recorded_contact = false;
};

// "Rumble Kerbs": a buzz while a front wheel rides a kerb, rising with speed.
// Every event it computes is also recorded as a source payload (the trigger
// engine's kerb wave follows it).
void append_rumble_kerbs_events(const HapticEffectContext& context, RumbleKerbsState& state, HapticEventSink& out);

}  // namespace orv
