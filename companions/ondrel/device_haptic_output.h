#pragma once

#include "ondrel/frame_ring.h"
#include "ondrel/haptic_audio_stream.h"
#include "ondrel/haptic_output.h"
#include "ondrel/portaudio_session.h"
#include "ondrel/server_log.h"
#include "ondrel/wav_recorder.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::ondrel {

// Haptics played on audio devices through PortAudio: the controller's stream
// and the optional export stream each render on their own audio thread, and
// what the first of them plays is recorded, if asked, through a ring that the
// event thread empties into the file on every play.
// Threading: as HapticOutput.
class DeviceHapticOutput final : public HapticOutput {
public:
    struct Parts {
        std::unique_ptr<PortAudioSession> session;
        std::unique_ptr<FrameRing> recording_ring;  // fed by streams.front(); null without a recorder
        std::vector<std::unique_ptr<HapticAudioStream>> streams;  // at least one
        std::unique_ptr<WavRecorder> recorder;  // may be null
        std::string description;
    };

    DeviceHapticOutput(Parts parts, ServerLog& log);
    ~DeviceHapticOutput() override;

    std::string description() const override { return parts_.description; }
    void play(std::span<const VoiceLevel> voices) override;
    void stop() override;

private:
    void write_recording();
    void report_trouble();

    Parts parts_;
    ServerLog& log_;
    std::vector<float> recorded_;
    bool stream_loss_reported_ = false;
    bool drops_reported_ = false;
    bool stopped_ = false;
};

// Opens the playback the options name on PortAudio devices, logging what it
// found and chose. Returns null (and leaves `recorder` alone) when no device
// could be opened; the caller then records without one.
std::unique_ptr<HapticOutput> open_device_output(const HapticOutputOptions& options,
                                                 std::unique_ptr<WavRecorder>& recorder, ServerLog& log);

}  // namespace orv::ondrel
