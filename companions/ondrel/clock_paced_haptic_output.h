#pragma once

#include "common/clock.h"
#include "ondrel/haptic_output.h"
#include "ondrel/haptic_renderer.h"
#include "ondrel/render_voice.h"
#include "ondrel/server_log.h"
#include "ondrel/wav_recorder.h"

#include <array>
#include <cstdint>
#include <memory>

namespace orv::ondrel {

// Haptics with no audio device behind them: the stream is rendered at the
// pace of the injected clock, every frame due since the output opened, and
// recorded, so a virtual controller leaves the same WAV file a real one
// would. Without a recording nothing needs rendering and only the frames
// are counted. Threading: as HapticOutput; renders on the calling thread.
class ClockPacedHapticOutput final : public HapticOutput {
public:
    // Renders at most this many frames at a time.
    static constexpr std::size_t CHUNK_FRAMES = 480;

    // `recorder` may be null. The clock and the log must outlive the output.
    ClockPacedHapticOutput(const MonotonicClock& clock, std::unique_ptr<WavRecorder> recorder, ServerLog& log);

    std::string description() const override;
    void play(std::span<const VoiceLevel> voices) override;
    void stop() override;

    std::uint64_t frames_rendered() const { return frames_; }

private:
    // Renders the frames due by now with the voices last played.
    void catch_up();
    void render_chunk(std::size_t frames);

    const MonotonicClock& clock_;
    std::unique_ptr<WavRecorder> recorder_;
    ServerLog& log_;
    double started_at_;
    std::uint64_t frames_ = 0;
    bool stopped_ = false;
    RenderVoiceSet voices_{};
    HapticRenderer renderer_;
    std::array<float, CHUNK_FRAMES * HAPTIC_CHANNELS> chunk_{};
};

}  // namespace orv::ondrel
