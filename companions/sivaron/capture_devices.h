#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv::sivaron {

// One PortAudio device, as the bridge opens it.
struct AudioDevice {
    int index = -1;  // PortAudio device index
    std::string name;
    int input_channels = 0;
    int output_channels = 0;
    double default_sample_rate = 0;
};

struct DeviceListing {
    bool ok = false;
    std::vector<AudioDevice> devices;
    std::string error;  // set when not ok
};

// Every device PortAudio reports, over every host API. The caller must hold
// an initialised PortAudio (PortAudioSession). Threading: blocks.
DeviceListing list_audio_devices();

// The devices a player's sound can be captured from. On Linux the sound
// server offers each playback device's sound as a "monitor" input, so when
// any input device's name contains "monitor" (any letter case) only those are
// listed; otherwise every input-capable device is, since a loopback device can
// go by any name. Each name once, in PortAudio's order.
std::vector<std::string> capture_device_names(const std::vector<AudioDevice>& devices);

// The device named `wanted` with channels in the asked direction: the exact
// name first, then the trimmed name ignoring letter case.
std::optional<AudioDevice> find_device(const std::vector<AudioDevice>& devices, const std::string& wanted,
                                       bool for_input);

// The names as a compact JSON array.
std::string json_name_array(const std::vector<std::string>& names);

// Holds PortAudio initialised for its lifetime. Threading: create and destroy
// on the same thread; one at a time.
class PortAudioSession {
public:
    PortAudioSession();
    ~PortAudioSession();
    PortAudioSession(const PortAudioSession&) = delete;
    PortAudioSession& operator=(const PortAudioSession&) = delete;

    // Empty when PortAudio is ready; otherwise why it is not.
    const std::string& error() const { return error_; }

private:
    bool started_ = false;
    std::string error_;
};

}  // namespace orv::sivaron
