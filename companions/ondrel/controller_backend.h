#pragma once

#include "ondrel/controller_snapshot.h"

#include <span>
#include <string>

namespace orv::ondrel {

// Where the model's state goes: a DualSense driver writes the triggers over
// HID and plays the voices on the controller's audio endpoint. The server
// calls it only with state the model already decided on.
// Threading: called only on the server's event-loop thread.
class ControllerBackend {
public:
    virtual ~ControllerBackend() = default;

    // One line for the log: what this backend drives.
    virtual std::string description() const = 0;
    // Called when either trigger's output changed.
    virtual void write_triggers(const TriggerOutput& left, const TriggerOutput& right) = 0;
    // Called every frame with the voices to play now (empty: silence).
    virtual void play_haptics(std::span<const VoiceLevel> voices) = 0;
};

}  // namespace orv::ondrel
