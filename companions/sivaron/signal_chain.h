#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace orv::sivaron {

// The four values the application passes on the run command line.
struct SignalChainSettings {
    int gain_percent = 100;          // 0 to 100: scales the captured sound
    int low_cut_percent = 0;         // 0 to 50: sound quieter than this share of full scale is silenced
    int low_pass_hz = 0;             // 0 to 24000: 0 (or at or above half the sample rate) means no low-pass
    int dynamic_boost_percent = 100; // 0 to 300, 100 neutral: see dynamic_boost_gain
};

// The dynamic boost's gain for a sound at `level` (its envelope, 0 to 1 of
// full scale): 1 + (percent - 100) / 100 * (1 - level). At 100 % every level
// keeps its loudness; above 100 % quiet sound is lifted, up to 3 times at
// 300 %, and full scale is left as it is; below 100 % quiet sound is lowered
// relative to loud sound, down to silence at 0 %, where the gain equals the
// level. A level above full scale counts as full scale.
double dynamic_boost_gain(int percent, double level);

// Gain, low-volume cut, low-pass, dynamic boost, in that order, on interleaved
// float frames; the result is always inside [-1, 1]. The cut and the boost
// follow one level envelope per frame (the loudest channel), so a stereo pair
// is gated and boosted together. State carries over from one block to the
// next, so a stream may be processed in blocks of any size. Up to eight
// channels are processed; any further channel comes out silent.
// Threading: one instance per audio stream; not shared between threads.
class SignalChain {
public:
    SignalChain(const SignalChainSettings& settings, double sample_rate, int channels);

    // Processes `samples` (a whole number of frames) in place.
    void process(std::span<float> samples);

    int channels() const { return channels_; }

private:
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    struct BiquadState {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    void process_frame(float* frame);
    double low_pass(double sample, BiquadState& state) const;
    double follow_level(double frame_peak, double& envelope) const;

    int channels_;
    double gain_;
    double cut_threshold_;
    int boost_percent_;
    bool low_pass_on_ = false;
    Biquad low_pass_;
    std::vector<BiquadState> low_pass_states_;
    double release_;        // per-sample decay of the envelopes
    double cut_envelope_ = 0;
    double boost_envelope_ = 0;
};

}  // namespace orv::sivaron
