#include "ondrel/clock_paced_haptic_output.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orv::ondrel {

ClockPacedHapticOutput::ClockPacedHapticOutput(const MonotonicClock& clock, std::unique_ptr<WavRecorder> recorder,
                                               ServerLog& log)
    : clock_(clock), recorder_(std::move(recorder)), log_(log), started_at_(clock.now_seconds())
{
}

std::string ClockPacedHapticOutput::description() const
{
    if (recorder_ == nullptr) {
        return "haptics not played: no audio device and no recording";
    }
    return "haptics rendered at the clock's pace into " + recorder_->path() + " (no audio device)";
}

void ClockPacedHapticOutput::play(std::span<const VoiceLevel> voices)
{
    if (stopped_) {
        return;
    }
    // The frames up to now belong to the voices played before these.
    catch_up();
    fill_render_voice_set(voices, voices_);
}

void ClockPacedHapticOutput::stop()
{
    if (std::exchange(stopped_, true)) {
        return;
    }
    catch_up();
    if (recorder_ == nullptr) {
        return;
    }
    if (const auto error = recorder_->finish()) {
        log_.error(*error);
        return;
    }
    log_.info("haptics recording " + recorder_->path() + " finished: " + std::to_string(recorder_->frames()) +
              " frames");
}

void ClockPacedHapticOutput::catch_up()
{
    const double elapsed_s = clock_.now_seconds() - started_at_;
    // A clock that stands still or steps back owes nothing.
    if (!(elapsed_s > 0.0)) {
        return;
    }
    // Clock readings are binary fractions: a millionth of a frame of slack
    // keeps 1.5 s summed from 10 ms steps from falling one frame short.
    const auto due = static_cast<std::uint64_t>(std::floor(std::min(elapsed_s, 1e12) * HAPTIC_SAMPLE_RATE + 1e-6));
    // Only a recording needs the frames themselves; it takes a few hours at
    // most (a WAV file's limit), so this loop ends.
    while (frames_ < due && recorder_ != nullptr && recorder_->recording()) {
        const auto frames = static_cast<std::size_t>(std::min<std::uint64_t>(due - frames_, CHUNK_FRAMES));
        render_chunk(frames);
        frames_ += frames;
    }
    frames_ = std::max(frames_, due);
}

void ClockPacedHapticOutput::render_chunk(std::size_t frames)
{
    const std::span<float> samples(chunk_.data(), frames * HAPTIC_CHANNELS);
    renderer_.render(voices_.active(), samples);
    if (const auto error = recorder_->append(samples)) {
        log_.error(*error);
    }
}

}  // namespace orv::ondrel
