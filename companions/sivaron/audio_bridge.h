#pragma once

#include "sivaron/capture_devices.h"
#include "sivaron/signal_chain.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace orv::sivaron {

// Captures one device, runs the sound through the signal chain and plays it
// on another, on a worker thread of its own, with PortAudio's blocking
// streams. An output device with four or more channels is taken for a
// DualSense: the sound goes to channels 3 and 4, which drive its haptic
// actuators, and channels 1 and 2 stay silent. Both streams run at the
// capture device's default rate; an output device that cannot is a start-up
// error (there is no resampling).
// Threading: open, start and stop on one thread; `on_failure` is called on
// the worker thread. Needs a live PortAudioSession.
class AudioBridge {
public:
    struct Opened;

    // Opens both streams. `output` absent: the default playback device.
    static Opened open(const AudioDevice& capture, const std::optional<AudioDevice>& output,
                       const SignalChainSettings& settings);

    ~AudioBridge();
    AudioBridge(const AudioBridge&) = delete;
    AudioBridge& operator=(const AudioBridge&) = delete;

    // Starts the streams and the worker; returns the error, or nothing.
    std::optional<std::string> start(std::function<void(const std::string&)> on_failure);
    // Ends the worker and closes the streams; safe to call twice.
    void stop();

private:
    AudioBridge(void* input, void* output, int input_channels, int output_channels, SignalChain chain);
    void pump(const std::function<void(const std::string&)>& on_failure);

    void* input_;   // PaStream*
    void* output_;  // PaStream*
    int input_channels_;
    int output_channels_;
    SignalChain chain_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

struct AudioBridge::Opened {
    std::unique_ptr<AudioBridge> bridge;
    std::string error;  // set when `bridge` is empty
};

}  // namespace orv::sivaron
