#pragma once

#include <QColor>

class QPainter;

namespace orv {

// What one pedal bar shows, both 0..1: the pedal and the level at which the
// tyres would stop slipping.
struct PedalBarLevels {
    double value = 0.0;
    double recommended = 0.0;
};

// A pedal byte (0..255) and its recommended level as bar levels, each within
// 0..1; broken readings (NaN, negative, huge) read as an empty or full pedal
// rather than reaching the painter.
PedalBarLevels pedal_bar_levels(double pedal_byte, double recommended);

// Pedal bar geometry in the Pedal HUD's design units (68 × 160).
inline constexpr double PEDAL_BAR_WIDTH = 30.0;
inline constexpr double PEDAL_BAR_HEIGHT = 160.0;
inline constexpr double PEDAL_BAR_GAP = 6.0;
// The fill area inside the bar's background, inset by 1 on every side.
inline constexpr double PEDAL_BAR_INNER_HEIGHT = PEDAL_BAR_HEIGHT - 2.0;

// One pedal bar with its left edge at `left`: the pedal filled in
// `base_color` up to what the tyres can use, the pedal beyond that in amber
// under a white mark at the recommended level.
void paint_pedal_bar(QPainter& painter, double left, const PedalBarLevels& levels, const QColor& base_color);

}  // namespace orv
