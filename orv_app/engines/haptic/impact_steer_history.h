#pragma once

#include <deque>

namespace orv {

// One steering sample: when it was seen and how far the wheel was turned
// (the magnitude of the frame's signed steer byte).
struct SteerSample {
    double at_seconds = 0.0;
    double magnitude = 0.0;
};

// The steering of the last half second, which tells a side contact while
// turning in from a straight-line jolt. Only the largest recent magnitude is
// ever asked for, so a sample that an equal or larger later one outlives is
// dropped at once: the answer is the same as with every sample kept, the
// queue stays short and the largest is always at the front.
class SteerHistory {
public:
    static constexpr double WINDOW_SECONDS = 0.5;

    // Adds the sample of `at_seconds` and forgets samples older than the
    // window before it.
    void add(double at_seconds, double magnitude);

    // The largest magnitude within the window; 0 when nothing was added.
    double largest() const;

    const std::deque<SteerSample>& samples() const { return samples_; }

private:
    std::deque<SteerSample> samples_;  // magnitudes strictly decreasing from front to back
};

}  // namespace orv
