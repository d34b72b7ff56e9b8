/*
 * Works out where four tyre rectangles sit in a fixed design area. Sizes depend on each other in
 * one direction: gaps first, then height, then width, then the corners' positions. The result is
 * computed once and shared by later calls.
 */
#include "hud/tire_hud_layout.h"

#include <algorithm>

namespace orv {

namespace {

constexpr double DESIGN_WIDTH = 112.0;
constexpr double DESIGN_HEIGHT = 160.0;
constexpr double MARGIN_X = 6.0;
constexpr double MARGIN_Y = 2.0;

double column_gap()
{
    // 112 × 0.22 = 24.64, above the minimum of 18.
    return std::max(18.0, DESIGN_WIDTH * 0.22);
}

double row_gap()
{
    return std::max(14.0, DESIGN_HEIGHT * 0.1);
}

double tire_height()
{
    // (160 - 16 - 4) / 2 = 70.
    return std::max(52.0, (DESIGN_HEIGHT - row_gap() - 2.0 * MARGIN_Y) / 2.0);
}

// Tyres keep a tyre's proportions (at most half as wide as high) however
// wide the window's design is.
double tire_width()
{
    // The space would allow (112 - 24.64 - 12) / 2 = 37.68, but half the height caps it at 35.
    return std::min(std::max(24.0, (DESIGN_WIDTH - column_gap() - 2.0 * MARGIN_X) / 2.0), tire_height() * 0.5);
}

std::array<TireCorner, 4> laid_out_corners()
{
    const double width = tire_width();
    const double height = tire_height();
    // Centres the pair, since the capped width leaves more than the margin: (112 - 94.64) / 2 =
    // 8.68.
    const double left = (DESIGN_WIDTH - (2.0 * width + column_gap())) / 2.0;
    const double right = left + width + column_gap();
    const double top = MARGIN_Y;
    const double bottom = top + height + row_gap();
    return {{
        {"fl", &TelemetryLastFields::last_tire_combined_slip_fl, QRectF(left, top, width, height)},
        {"fr", &TelemetryLastFields::last_tire_combined_slip_fr, QRectF(right, top, width, height)},
        {"rl", &TelemetryLastFields::last_tire_combined_slip_rl, QRectF(left, bottom, width, height)},
        {"rr", &TelemetryLastFields::last_tire_combined_slip_rr, QRectF(right, bottom, width, height)},
    }};
}

}  // namespace

const std::array<TireCorner, 4>& tire_hud_corners()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<TireCorner, 4> corners = laid_out_corners();
    return corners;
}

double tire_hud_corner_radius()
{
    return std::max(4.0, std::min(tire_width(), tire_height()) * 0.22);
}

}  // namespace orv
