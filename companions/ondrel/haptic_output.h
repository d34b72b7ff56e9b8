#pragma once

#include "common/clock.h"
#include "ondrel/haptic_voice.h"
#include "ondrel/server_log.h"

#include <memory>
#include <span>
#include <string>

namespace orv::ondrel {

// Where the haptic voices are played: the controller's USB audio interface
// (four channels at 48 kHz, the actuators on channels 3 and 4), optionally
// mirrored to a second playback device, and optionally recorded as a WAV file.
// Threading: play and stop are called on the server's event-loop thread; an
// implementation may render on an audio thread of its own.
class HapticOutput {
public:
    virtual ~HapticOutput() = default;

    // One line for the log: where the haptics go.
    virtual std::string description() const = 0;
    // Called every frame (about 100 times a second) with the voices to play
    // from now on; an empty span is silence.
    virtual void play(std::span<const VoiceLevel> voices) = 0;
    // Stops playing and finalises the recording, if any. Called once, on the
    // way out; play is not called afterwards.
    virtual void stop() = 0;
};

struct HapticOutputOptions {
    // The playback device to open by its listed name; empty: none.
    std::string device;
    // Also play the stream to this device (the audio export); empty: none.
    std::string export_device;
    // Record the four-channel stream here; empty: no recording.
    std::string wav_path;
    // No audio device at all: the stream is rendered at the pace of the clock
    // and only recorded (the virtual controller).
    bool render_without_device = false;
};

// Opens what the options ask for. Never fails: a device that cannot be opened
// is logged once and the voices are rendered for the recording only (or not
// at all without one).
std::unique_ptr<HapticOutput> open_haptic_output(const HapticOutputOptions& options, const MonotonicClock& clock,
                                                 ServerLog& log);

}  // namespace orv::ondrel
