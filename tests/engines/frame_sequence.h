#pragma once

#include "common/clock.h"
#include "telemetry/telemetry_frame.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace orv::test {

// The games stream telemetry at 60 Hz.
inline constexpr double FRAME_PERIOD_SECONDS = 1.0 / 60.0;

struct TimedFrame {
    double at_seconds = 0.0;
    TelemetryFrame frame;
};

// A run of telemetry frames as a game streams them, written as a script:
//
//     FrameSequence seq;
//     seq.with_gear(2).frames(10).with_gear(3).frames(1);
//
// The with_ calls change a template frame (parsed, race on, nothing else
// set); frames(n) stamps it out n times, each one period after the last.
// Engine-agnostic: play() drives any engine with a manual clock.
class FrameSequence {
public:
    explicit FrameSequence(double start_seconds = 0.0);

    // Sets any optional field of the template: with(&TelemetryFrame::speed, 120).
    template <typename Field, typename Value>
    FrameSequence& with(std::optional<Field> TelemetryFrame::*field, Value value)
    {
        current_.*field = static_cast<Field>(value);
        return *this;
    }

    // Makes a field absent in the template.
    template <typename Field>
    FrameSequence& without(std::optional<Field> TelemetryFrame::*field)
    {
        (current_.*field).reset();
        return *this;
    }

    FrameSequence& with_gear(std::int64_t gear);
    FrameSequence& with_race_on(bool race_on);
    FrameSequence& with_parsed(bool parsed);
    // Any other change of the template.
    FrameSequence& edit(const std::function<void(TelemetryFrame&)>& change);

    // Appends `count` copies of the template.
    FrameSequence& frames(std::size_t count = 1);
    // Delays the next frame by `seconds` beyond the period.
    FrameSequence& pause(double seconds);
    // The spacing of the frames appended from now on.
    FrameSequence& every(double period_seconds);

    const std::vector<TimedFrame>& timed_frames() const { return frames_; }
    std::size_t size() const { return frames_.size(); }
    const TelemetryFrame& current() const { return current_; }

    // Sets `clock` to each frame's time, then hands the frame to `on_frame`.
    void play(ManualMonotonicClock& clock, const std::function<void(const TelemetryFrame&)>& on_frame) const;

private:
    double next_frame_at() const;

    TelemetryFrame current_;
    std::vector<TimedFrame> frames_;
    double start_seconds_;
    double period_seconds_ = FRAME_PERIOD_SECONDS;
    double pending_pause_seconds_ = 0.0;
};

}  // namespace orv::test
