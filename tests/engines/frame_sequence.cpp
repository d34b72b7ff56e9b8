/*
 * Builds a list of timestamped frames from a mutable template and replays it against a manual
 * clock. Frames are stored as copies, so a later template change affects only frames stamped after
 * it.
 */
#include "engines/frame_sequence.h"

namespace orv::test {

FrameSequence::FrameSequence(double start_seconds) : start_seconds_(start_seconds)
{
    current_.parsed = true;
    current_.is_race_on = true;
}

FrameSequence& FrameSequence::with_gear(std::int64_t gear)
{
    current_.gear = gear;
    return *this;
}

FrameSequence& FrameSequence::with_race_on(bool race_on)
{
    current_.is_race_on = race_on;
    return *this;
}

FrameSequence& FrameSequence::with_parsed(bool parsed)
{
    current_.parsed = parsed;
    return *this;
}

FrameSequence& FrameSequence::edit(const std::function<void(TelemetryFrame&)>& change)
{
    change(current_);
    return *this;
}

FrameSequence& FrameSequence::frames(std::size_t count)
{
    for (std::size_t index = 0; index < count; ++index) {
        frames_.push_back({next_frame_at(), current_});
        // The pause is used up by the first frame: pause(2.0).frames(3) puts the extra two seconds
        // before frame one only.
        pending_pause_seconds_ = 0.0;
    }
    return *this;
}

FrameSequence& FrameSequence::pause(double seconds)
{
    pending_pause_seconds_ += seconds;
    return *this;
}

FrameSequence& FrameSequence::every(double period_seconds)
{
    period_seconds_ = period_seconds;
    return *this;
}

double FrameSequence::next_frame_at() const
{
    // The first frame lands on the start time with no period added: start 0 and a pause of 1 give
    // 1.0, then 1.0 + 1/60.
    const double base = frames_.empty() ? start_seconds_ : frames_.back().at_seconds + period_seconds_;
    return base + pending_pause_seconds_;
}

void FrameSequence::play(ManualMonotonicClock& clock, const std::function<void(const TelemetryFrame&)>& on_frame) const
{
    for (const TimedFrame& timed : frames_) {
        clock.set_seconds(timed.at_seconds);
        on_frame(timed.frame);
    }
}

}  // namespace orv::test
