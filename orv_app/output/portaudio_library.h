#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv {

// One device as an audio-device library reports it. A source that knows only
// names leaves the channel count absent; such names are taken as they are.
struct AudioDeviceRecord {
    std::string name;
    std::optional<int> max_output_channels;

    friend bool operator==(const AudioDeviceRecord&, const AudioDeviceRecord&) = default;
};

enum class AudioDeviceQueryStatus { OK, LIBRARY_UNAVAILABLE, QUERY_FAILED };

// The devices, or why there are none: the library could not be loaded, or it
// loaded but the query failed. `error` holds the library's or system's text.
struct AudioDeviceQuery {
    AudioDeviceQueryStatus status = AudioDeviceQueryStatus::OK;
    std::vector<AudioDeviceRecord> devices;
    std::string error;
};

// An optional audio-device library that the device scans ask for devices.
// Tests put a fake list or a failure behind it.
// Threading: call from one thread at a time.
class AudioDeviceLibrary {
public:
    virtual ~AudioDeviceLibrary() = default;
    virtual AudioDeviceQuery query_devices() = 0;
};

// PortAudio, loaded at run time so that the application still runs where it
// is not installed: "portaudio" (libportaudio.so.2 on Linux), or
// portaudio_x64.dll / portaudio.dll on Windows. Each query initialises the
// library, reads every device and terminates it again.
// Threading: call from one thread at a time.
class PortAudioLibrary final : public AudioDeviceLibrary {
public:
    AudioDeviceQuery query_devices() override;
};

}  // namespace orv
