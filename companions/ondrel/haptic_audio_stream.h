#pragma once

#include "ondrel/frame_ring.h"
#include "ondrel/haptic_renderer.h"
#include "ondrel/haptic_voice.h"
#include "ondrel/voice_handoff.h"

#include <array>
#include <memory>
#include <span>
#include <string>

struct PaStreamCallbackTimeInfo;

namespace orv::ondrel {

// One PortAudio output stream playing the haptic voices: the event thread
// hands each new voice set over, and the audio callback renders the newest
// one. A device with four channels or more gets the stream as it is; one with
// fewer gets the actuators' channels 3 and 4 on its channels 1 and 2 (a mono
// device their average). The rendered four-channel frames can also go to a
// ring for recording. Threading: play and stop on one (the event) thread;
// the callback runs on PortAudio's audio thread.
class HapticAudioStream {
public:
    // Frames per callback: 5 ms at 48 kHz, so a new voice set is heard
    // within a few milliseconds.
    static constexpr unsigned long FRAMES_PER_BUFFER = 240;

    // Opens and starts a stream on PortAudio device `device_index` with
    // `channels` channels (1 or more; 4 is the whole stream). `recording` may
    // be null; it must outlive the stream. Returns nothing and sets `error`
    // when PortAudio refuses.
    static std::unique_ptr<HapticAudioStream> open(int device_index, int channels, FrameRing* recording,
                                                   std::string& error);
    ~HapticAudioStream();

    HapticAudioStream(const HapticAudioStream&) = delete;
    HapticAudioStream& operator=(const HapticAudioStream&) = delete;

    void play(std::span<const VoiceLevel> voices);
    // Whether the stream still runs; false once the device went away.
    bool running() const;
    // The latency PortAudio reports for the open stream, in seconds.
    double output_latency_s() const;
    // Stops after the buffers already queued have played, and closes.
    void stop();

private:
    HapticAudioStream(int channels, FrameRing* recording) : channels_(channels), recording_(recording) {}

    static int on_buffer(const void* input, void* output, unsigned long frames,
                         const PaStreamCallbackTimeInfo* time_info, unsigned long status, void* self);
    void fill(float* output, unsigned long frames) noexcept;
    void place_channels(float* output, std::span<const float> rendered) const noexcept;

    const int channels_;
    FrameRing* const recording_;
    void* stream_ = nullptr;  // PaStream, kept out of this header
    VoiceHandoff handoff_;
    HapticRenderer renderer_;
    std::array<float, FRAMES_PER_BUFFER * HAPTIC_CHANNELS> rendered_{};
};

}  // namespace orv::ondrel
