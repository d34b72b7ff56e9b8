#pragma once

#include "ondrel/audio_device_choice.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::ondrel {

// Keeps PortAudio started for as long as it lives (PortAudio counts starts,
// so the device listing may start and end it meanwhile). Streams must be
// closed before it goes. Threading: create and destroy on one thread.
class PortAudioSession {
public:
    // Returns nothing and sets `error` when PortAudio cannot start.
    static std::unique_ptr<PortAudioSession> start(std::string& error);
    ~PortAudioSession();

    PortAudioSession(const PortAudioSession&) = delete;
    PortAudioSession& operator=(const PortAudioSession&) = delete;

    // Every device with an output channel, in PortAudio's order.
    std::vector<AudioDevice> output_devices() const;

private:
    PortAudioSession() = default;
};

}  // namespace orv::ondrel
