#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ondrel {

// A playback device as PortAudio lists it.
struct AudioDevice {
    int index = -1;
    std::string name;
    int output_channels = 0;
};

// The first of `devices` named `name` (trimmed, ignoring case, as the device
// listing compares them), or null.
const AudioDevice* find_audio_device(const std::vector<AudioDevice>& devices, std::string_view name);

// The ALSA card number in a PortAudio ALSA device name such as
// "DualSense Wireless Controller: USB Audio (hw:2,0)"; none for other names.
std::optional<int> alsa_card_of(std::string_view device_name);

// The ALSA device through which a program reaches the desktop's sound
// server ("pipewire", "pulse", then "default"), or null when none is listed.
const AudioDevice* sound_server_client_device(const std::vector<AudioDevice>& devices);

}  // namespace orv::ondrel
