#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <string_view>
#include <vector>

namespace orv {

// HUD sizes and positions are kept in canonical pixels (a 100 % main UI
// scale). The whole application runs with Qt's scale factor set to the
// startup UI scale, so a HUD divides by that factor to stay the same size and
// in the same place on screen whatever the main UI scale.

// The percent as a factor: 100 when it is no number, at least 0.01.
double normalized_main_ui_scale_factor(std::int64_t percent);
// Canonical to logical and back, halves to even; the factor is at least 0.01.
int hud_logical_value(double canonical, double factor);
int hud_canonical_value(double logical, double factor);
// A canonical coordinate on the snap grid (halves to the even multiple);
// unchanged for a grid of 1 or less.
int snapped_canonical_value(double canonical, std::int64_t snap_pixel);
// A logical coordinate moved to the nearest line of the canonical snap grid:
// converted to canonical pixels, divided by the grid, rounded once (halves to
// even), multiplied back and converted to logical; unchanged for a grid of 1
// or less.
int snapped_logical_value(int logical, double factor, std::int64_t snap_pixel);

// One screen as HUD placement sees it, in logical pixels: its whole area, and
// the part that task bars and docks leave free.
struct HudScreenArea {
    QRect full;
    QRect available;
};

// Where a HUD of `size` wanted at `logical` goes. It stays when it meets any
// screen's whole area: a HUD the player put over a task bar is where they want
// it. On no screen at all (a monitor since unplugged) it goes into the free
// area of the nearest screen, as close to `logical` as it fits. It stays when
// there are no screens.
QPoint hud_position_on_screens(QPoint logical, QSize size, const std::vector<HudScreenArea>& screens);

}  // namespace orv
