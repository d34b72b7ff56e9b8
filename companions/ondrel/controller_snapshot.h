#pragma once

#include "ondrel/haptic_voice.h"
#include "ondrel/trigger_state.h"

#include <vector>

namespace orv::ondrel {

// Everything a backend needs to drive the controller at one moment.
// Threading: a plain value.
struct ControllerSnapshot {
    TriggerOutput left;
    TriggerOutput right;
    std::vector<VoiceLevel> voices;
};

}  // namespace orv::ondrel
