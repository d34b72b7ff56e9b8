#include "sivaron/signal_chain.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <numbers>

namespace orv::sivaron {

namespace {

// How fast the level envelope lets go after a peak: slow enough that a low
// tone is not gated between its own peaks, fast enough that the gate closes
// soon after a sound ends.
constexpr double ENVELOPE_RELEASE_SECONDS = 0.1;
// A Butterworth response: flat pass band, no resonant bump at the corner.
constexpr double LOW_PASS_Q = std::numbers::sqrt2 / 2.0;
constexpr int NEUTRAL_BOOST_PERCENT = 100;

double finite_or_silent(float sample)
{
    return std::isfinite(sample) ? static_cast<double>(sample) : 0.0;
}

}  // namespace

double dynamic_boost_gain(int percent, double level)
{
    // Full-scale sound keeps its gain whatever the setting, so a boost lifts
    // detail without clipping more, and a cut never makes loud sound louder.
    const double quietness = 1.0 - std::clamp(level, 0.0, 1.0);
    const double swing = (std::clamp(percent, 0, 300) - NEUTRAL_BOOST_PERCENT) / 100.0;
    return 1.0 + swing * quietness;
}

SignalChain::SignalChain(const SignalChainSettings& settings, double sample_rate, int channels)
    : channels_(std::max(1, channels)),
      gain_(std::clamp(settings.gain_percent, 0, 100) / 100.0),
      cut_threshold_(std::clamp(settings.low_cut_percent, 0, 50) / 100.0),
      boost_percent_(std::clamp(settings.dynamic_boost_percent, 0, 300)),
      low_pass_states_(static_cast<std::size_t>(channels_)),
      release_(std::exp(-1.0 / (ENVELOPE_RELEASE_SECONDS * std::max(1.0, sample_rate))))
{
    const double nyquist = sample_rate / 2.0;
    if (settings.low_pass_hz > 0 && settings.low_pass_hz < nyquist) {
        // Audio EQ cookbook low-pass.
        const double omega = 2.0 * std::numbers::pi * settings.low_pass_hz / sample_rate;
        const double alpha = std::sin(omega) / (2.0 * LOW_PASS_Q);
        const double cosine = std::cos(omega);
        const double a0 = 1.0 + alpha;
        low_pass_.b0 = (1.0 - cosine) / 2.0 / a0;
        low_pass_.b1 = (1.0 - cosine) / a0;
        low_pass_.b2 = low_pass_.b0;
        low_pass_.a1 = -2.0 * cosine / a0;
        low_pass_.a2 = (1.0 - alpha) / a0;
        low_pass_on_ = true;
    }
}

void SignalChain::process(std::span<float> samples)
{
    const auto width = static_cast<std::size_t>(channels_);
    for (std::size_t start = 0; start + width <= samples.size(); start += width) {
        process_frame(samples.data() + start);
    }
}

void SignalChain::process_frame(float* frame)
{
    double values[8];
    const int count = std::min(channels_, 8);
    double peak = 0;
    for (int channel = 0; channel < count; ++channel) {
        values[channel] = finite_or_silent(frame[channel]) * gain_;
        peak = std::max(peak, std::abs(values[channel]));
    }
    const bool gated = cut_threshold_ > 0 && follow_level(peak, cut_envelope_) < cut_threshold_;
    double filtered_peak = 0;
    for (int channel = 0; channel < count; ++channel) {
        values[channel] = gated ? 0.0 : values[channel];
        if (low_pass_on_) {
            values[channel] = low_pass(values[channel], low_pass_states_[static_cast<std::size_t>(channel)]);
        }
        filtered_peak = std::max(filtered_peak, std::abs(values[channel]));
    }
    double boost = 1.0;
    if (boost_percent_ != NEUTRAL_BOOST_PERCENT) {
        boost = dynamic_boost_gain(boost_percent_, follow_level(filtered_peak, boost_envelope_));
    }
    for (int channel = 0; channel < channels_; ++channel) {
        const double value = channel < count ? values[channel] * boost : 0.0;
        frame[channel] = static_cast<float>(std::clamp(value, -1.0, 1.0));
    }
}

double SignalChain::low_pass(double sample, BiquadState& state) const
{
    const double result = low_pass_.b0 * sample + low_pass_.b1 * state.x1 + low_pass_.b2 * state.x2 -
                          low_pass_.a1 * state.y1 - low_pass_.a2 * state.y2;
    state.x2 = state.x1;
    state.x1 = sample;
    state.y2 = state.y1;
    // Keeps denormals out of the recursion once the input falls silent.
    state.y1 = std::abs(result) < 1e-30 ? 0.0 : result;
    return result;
}

double SignalChain::follow_level(double frame_peak, double& envelope) const
{
    envelope = std::max(frame_peak, envelope * release_);
    return envelope;
}

}  // namespace orv::sivaron
