#pragma once

#include "ondrel/event_datagram_reader.h"
#include "ondrel/haptic_voice.h"

#include <vector>

namespace orv::ondrel {

// The voices one haptic event asks for (a plain value). `handled` is false for an event that
// makes no voice (trigger events, `HAPTIC_LOW_BOOST`).
struct HapticEventVoices {
    bool handled = false;
    std::vector<HapticVoice> continuous;
    std::vector<HapticVoice> one_shots;
};

// Turns one valid haptic event into voices: the road, kerb, tyre, wheelspin,
// acceleration and rev-limit effects into continuous voices; gear shifts
// (three layers), the three impacts and the haptic test into one-shots.
// Threading: a pure function.
HapticEventVoices haptic_voices_from(const EventReading& reading);

}  // namespace orv::ondrel
