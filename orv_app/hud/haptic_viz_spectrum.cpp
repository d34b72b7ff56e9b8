/*
 * Keeps the band levels of the spectrum. record widens the observed frequency range and raises one
 * band, and decay lowers the bands by the time passed between two calls. Both the range and the
 * peaks only grow, and bin_index spreads the bands over that range.
 */
#include "hud/haptic_viz_spectrum.h"

#include "common/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orv {

namespace {

constexpr double DEFAULT_LOW_FREQUENCY = 20.0;
constexpr double DEFAULT_HIGH_FREQUENCY = 180.0;
constexpr double MIN_RANGE_HZ = 2.0;
constexpr double FALL_PER_SECOND = 4.8;
// A longer pause between repaints decays as if this much time had passed,
// which already silences every band.
constexpr double MAX_DECAY_SECONDS = 0.25;

// Multiplying by a factor above 0 only approaches 0, so a level that is already silent is set to
// exactly 0.
double decayed(double level, double factor)
{
    return level > HapticVizSpectrum::SILENT_LEVEL ? level * factor : 0.0;
}

}  // namespace

void HapticVizSpectrum::record(const HapticVizSample& sample)
{
    const double frequency = clamp_finite(sample.frequency, MIN_FREQUENCY, MAX_FREQUENCY);
    const double left = clamp_finite(sample.left, 0.0, 1.0);
    const double right = clamp_finite(sample.right, 0.0, 1.0);
    // Must come before bin_index, which limits the frequency to the observed range: a new highest
    // frequency would otherwise be binned at the old top. Levels recorded earlier stay in their
    // bands when the range widens.
    observed_ = observed_ ? FrequencyRange{std::min(observed_->low, frequency), std::max(observed_->high, frequency)}
                          : FrequencyRange{frequency, frequency};
    left_peak_ = std::max(left_peak_, left);
    right_peak_ = std::max(right_peak_, right);
    HapticVizBin& bin = bins_[bin_index(frequency)];
    bin.left = std::max(bin.left, left);
    bin.right = std::max(bin.right, right);
}

void HapticVizSpectrum::decay(double now_seconds)
{
    if (!std::isfinite(now_seconds)) {
        return;  // a broken reading must not become the base of every later one
    }
    const double elapsed = last_decay_seconds_ ? now_seconds - *last_decay_seconds_ : 0.0;
    // Stored even when time went backwards: that call decays nothing, and the next one measures
    // from the new reading.
    last_decay_seconds_ = now_seconds;
    const double seconds = clamp_finite(elapsed, 0.0, MAX_DECAY_SECONDS);
    if (seconds <= 0.0) {
        return;
    }
    // A pause of 0.1 s gives 1 - 0.48 = 0.52; from about 0.21 s on the factor is held at 0.
    const double factor = std::max(0.0, 1.0 - FALL_PER_SECOND * seconds);
    for (HapticVizBin& bin : bins_) {
        bin.left = decayed(bin.left, factor);
        bin.right = decayed(bin.right, factor);
    }
}

HapticVizSpectrum::FrequencyRange HapticVizSpectrum::binning_range() const
{
    if (!observed_) {
        return {DEFAULT_LOW_FREQUENCY, DEFAULT_HIGH_FREQUENCY};
    }
    if (observed_->high - observed_->low >= MIN_RANGE_HZ) {
        return *observed_;
    }
    // With only 80 Hz seen the range is 79 to 81, so 80 lies at 0.5 * 19 = 9.5, which rounds to
    // band 10.
    const double low = std::max(MIN_FREQUENCY, (observed_->low + observed_->high) / 2.0 - MIN_RANGE_HZ / 2.0);
    return {low, low + MIN_RANGE_HZ};
}

std::size_t HapticVizSpectrum::bin_index(double frequency) const
{
    const double within =
        observed_ ? clamp_finite(frequency, observed_->low, observed_->high) : frequency;
    const FrequencyRange range = binning_range();
    const double position = (within - range.low) / std::max(1.0, range.high - range.low);
    const std::int64_t index = round_half_even_to_int(position * static_cast<double>(BIN_COUNT - 1));
    return static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(BIN_COUNT) - 1));
}

}  // namespace orv
