#pragma once

#include <QColor>

#include <cstddef>

namespace orv {

enum class HapticVizChannel { LEFT, RIGHT };

// `color` with `amount` added to its hue (in turns, wrapping around), its
// saturation and value kept; channels rounded to the nearest of 0..255.
QColor hue_shifted(const QColor& color, double amount);

// The colour of a bar of the Haptic Viz HUD at `row` (0 at the top, high
// frequencies): each side's base colour drifts in hue from the bottom row
// to the top one, so the eye reads pitch from the shade.
QColor haptic_viz_bar_color(HapticVizChannel channel, std::size_t row);

}  // namespace orv
