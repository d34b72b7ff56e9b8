/*
 * Ties PortAudio's start and end to one object's lifetime and lists the output devices in between.
 * A session exists only after a successful start, so the destructor always has one to undo.
 */
#include "ondrel/portaudio_session.h"

#include <portaudio.h>

namespace orv::ondrel {

std::unique_ptr<PortAudioSession> PortAudioSession::start(std::string& error)
{
    const PaError started = Pa_Initialize();
    if (started != paNoError) {
        error = std::string("PortAudio failed to start: ") + Pa_GetErrorText(started);
        return nullptr;
    }
    return std::unique_ptr<PortAudioSession>(new PortAudioSession());
}

PortAudioSession::~PortAudioSession()
{
    Pa_Terminate();
}

std::vector<AudioDevice> PortAudioSession::output_devices() const
{
    std::vector<AudioDevice> devices;
    // An error gives a negative count, which skips the loop and yields an empty list.
    const PaDeviceIndex count = Pa_GetDeviceCount();
    for (PaDeviceIndex index = 0; index < count; ++index) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
        if (info != nullptr && info->name != nullptr && info->maxOutputChannels > 0) {
            // The index is PortAudio's own: if device 0 only records, the first entry here can
            // carry index 1.
            devices.push_back({.index = index, .name = info->name, .output_channels = info->maxOutputChannels});
        }
    }
    return devices;
}

}  // namespace orv::ondrel
