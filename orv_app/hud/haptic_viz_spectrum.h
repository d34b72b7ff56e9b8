#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace orv {

// One haptic effect's output as the spectrum takes it: its frequency and
// the strength it drives each motor with (0..1).
struct HapticVizSample {
    double frequency = 0.0;
    double left = 0.0;
    double right = 0.0;
};

// The left and right levels of one frequency band.
struct HapticVizBin {
    double left = 0.0;
    double right = 0.0;
};

// A left/right spectrum of the haptic output by frequency: samples raise
// the level of the band their frequency falls into, and the bands fall back
// at a fixed rate between repaints. The bands spread over the range of
// frequencies seen so far, and the strongest sample seen so far is full
// scale; neither is ever lowered, so the picture stays comparable over a
// session. Threading: a plain value used on the GUI thread.
class HapticVizSpectrum {
public:
    static constexpr std::size_t BIN_COUNT = 20;
    // Frequencies are kept to this range before they are binned.
    static constexpr double MIN_FREQUENCY = 1.0;
    static constexpr double MAX_FREQUENCY = 400.0;
    // A band at or below this level is silent.
    static constexpr double SILENT_LEVEL = 0.004;

    void record(const HapticVizSample& sample);
    // Lets every band fall back for the time since the last call; the first
    // call only starts the clock.
    void decay(double now_seconds);

    // The band a frequency falls into over the range seen so far (20 to
    // 180 Hz before any sample).
    std::size_t bin_index(double frequency) const;

    const std::array<HapticVizBin, BIN_COUNT>& bins() const { return bins_; }
    double left_peak() const { return left_peak_; }
    double right_peak() const { return right_peak_; }

private:
    struct FrequencyRange {
        double low;
        double high;
    };

    // The range seen so far, at least 2 Hz wide so that a single frequency
    // lands in the middle band rather than dividing by zero.
    FrequencyRange binning_range() const;

    std::array<HapticVizBin, BIN_COUNT> bins_{};
    std::optional<FrequencyRange> observed_;
    double left_peak_ = 0.0;
    double right_peak_ = 0.0;
    std::optional<double> last_decay_seconds_;
};

}  // namespace orv
