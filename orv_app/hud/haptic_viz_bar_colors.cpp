/*
 * Computes the bar colours of the haptic spectrum by turning the hue of one base colour per side.
 * haptic_viz_bar_color maps a row to a signed hue offset, and hue_shifted applies it by going from
 * RGB to HSV and back, working in shares of 0..1 until the final rounding to channels.
 */
#include "hud/haptic_viz_bar_colors.h"

#include "common/numeric.h"
#include "hud/haptic_viz_spectrum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace orv {

namespace {

const QColor LEFT_BASE("#2f5e73");
const QColor RIGHT_BASE("#f1c40f");
constexpr double LEFT_HUE_DRIFT = 0.105;
constexpr double RIGHT_HUE_DRIFT = -0.08;

struct Hsv {
    double hue;  // turns, 0..1
    double saturation;
    double value;
};

Hsv to_hsv(double red, double green, double blue)
{
    const double high = std::max({red, green, blue});
    const double low = std::min({red, green, blue});
    const double spread = high - low;
    // Grey has no hue. Returning here also avoids dividing by a zero spread, and by a zero high
    // for black.
    if (spread <= 0.0) {
        return {0.0, 0.0, high};
    }
    double hue = 0.0;
    if (high == red) {
        hue = (green - blue) / spread;
    } else if (high == green) {
        hue = 2.0 + (blue - red) / spread;
    } else {
        hue = 4.0 + (red - green) / spread;
    }
    hue /= 6.0;
    // When red is highest and blue exceeds green the hue is negative; taking off the floor wraps
    // it, so -0.083 becomes 0.917.
    return {hue - std::floor(hue), spread / high, high};
}

std::array<double, 3> to_rgb(const Hsv& hsv)
{
    const double scaled = hsv.hue * 6.0;
    const double sector = std::floor(scaled);
    const double fraction = scaled - sector;
    const double v = hsv.value;
    const double p = v * (1.0 - hsv.saturation);
    const double q = v * (1.0 - hsv.saturation * fraction);
    const double t = v * (1.0 - hsv.saturation * (1.0 - fraction));
    // Wrapping a tiny negative hue can round to exactly 1.0, which gives sector 6; the remainder
    // brings it back to red in sector 0.
    switch (static_cast<int>(sector) % 6) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

int to_channel(double share)
{
    return static_cast<int>(std::clamp<std::int64_t>(round_half_even_to_int(share * 255.0), 0, 255));
}

}  // namespace

QColor hue_shifted(const QColor& color, double amount)
{
    Hsv hsv = to_hsv(color.redF(), color.greenF(), color.blueF());
    const double hue = hsv.hue + amount;
    hsv.hue = hue - std::floor(hue);
    const std::array<double, 3> rgb = to_rgb(hsv);
    return {to_channel(rgb[0]), to_channel(rgb[1]), to_channel(rgb[2])};
}

QColor haptic_viz_bar_color(HapticVizChannel channel, std::size_t row)
{
    // +1 at the top row, -1 at the bottom one.
    const double middle = (static_cast<double>(HapticVizSpectrum::BIN_COUNT) - 1.0) / 2.0;
    // With 20 rows the middle is 9.5, so row 0 gives 1, row 9 about 0.05 and row 19 gives -1. The
    // left hue therefore moves by +0.105 at the top and -0.105 at the bottom; the right side
    // drifts the opposite way.
    const double bias = (middle - static_cast<double>(row)) / middle;
    return channel == HapticVizChannel::LEFT ? hue_shifted(LEFT_BASE, LEFT_HUE_DRIFT * bias)
                                             : hue_shifted(RIGHT_BASE, RIGHT_HUE_DRIFT * bias);
}

}  // namespace orv
