/*
 * Pulls one channel out of interleaved samples and measures a signal's level, peak and strength at
 * a frequency. channel_of yields the single-channel signal the measures expect. loudest_hz runs
 * amplitude_at once for each whole frequency, so its cost grows with signal length times range
 * width. No state is kept between calls.
 */
#include "signal_measures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ondrel::test {

namespace {

constexpr double SAMPLE_RATE = 48000.0;
constexpr std::size_t CHANNELS = 4;

}  // namespace

std::vector<float> channel_of(std::span<const float> interleaved, std::size_t channel)
{
    std::vector<float> samples;
    for (std::size_t at = channel; at < interleaved.size(); at += CHANNELS) {
        samples.push_back(interleaved[at]);
    }
    return samples;
}

double amplitude_at(std::span<const float> signal, double hz)
{
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / SAMPLE_RATE);
    double previous = 0.0;
    double before_previous = 0.0;
    for (const float sample : signal) {
        const double current = sample + coefficient * previous - before_previous;
        before_previous = previous;
        previous = current;
    }
    const double power =
        previous * previous + before_previous * before_previous - coefficient * previous * before_previous;
    // Rounding can leave the power slightly negative, so it is held at zero before the root. A
    // sine of amplitude A over N samples has magnitude A * N / 2, hence the factor 2 / N.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(signal.size());
}

double rms_of(std::span<const float> signal)
{
    double sum = 0.0;
    for (const float sample : signal) {
        sum += static_cast<double>(sample) * sample;
    }
    return signal.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(signal.size()));
}

double peak_of(std::span<const float> signal)
{
    double peak = 0.0;
    for (const float sample : signal) {
        peak = std::max(peak, static_cast<double>(std::abs(sample)));
    }
    return peak;
}

double loudest_hz(std::span<const float> signal, int lo_hz, int hi_hz)
{
    int loudest = lo_hz;
    // Below any real amplitude, so the first frequency is taken even in silence. Ties keep the
    // lower one.
    double loudest_amplitude = -1.0;
    for (int hz = lo_hz; hz <= hi_hz; ++hz) {
        const double amplitude = amplitude_at(signal, hz);
        if (amplitude > loudest_amplitude) {
            loudest = hz;
            loudest_amplitude = amplitude;
        }
    }
    return loudest;
}

}  // namespace orv::ondrel::test
