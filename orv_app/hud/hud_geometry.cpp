/*
 * Converts HUD sizes and positions between canonical and logical pixels, snaps them to a grid and
 * chooses a place on the available screens. Every conversion ends in rounded_int, so odd input
 * still gives a valid int.
 */
#include "hud/hud_geometry.h"

#include "common/numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

namespace {

constexpr double MIN_FACTOR = 0.01;

// Rounds halves to even and keeps the result an int, whatever the value.
int rounded_int(double value)
{
    // NaN and infinities become 0 rather than a limit; clamping NaN would not make it convertible
    // to an int.
    if (!std::isfinite(value)) {
        return 0;
    }
    const double limit = std::numeric_limits<int>::max();
    return static_cast<int>(round_half_even_to_int(std::clamp(value, -limit, limit)));
}

// The squared distance from a point to a rectangle (0 inside it).
double squared_distance_to_rect(const QPoint& point, const QRect& rect)
{
    const double dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const double dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return dx * dx + dy * dy;
}

}  // namespace

double normalized_main_ui_scale_factor(std::int64_t percent)
{
    return std::max(MIN_FACTOR, static_cast<double>(percent) / 100.0);
}

int hud_logical_value(double canonical, double factor)
{
    // MIN_FACTOR comes first because std::max then returns it for a NaN factor too. Rounding can
    // lose a pixel on the way back: canonical 101 at factor 2 becomes 50, which converts to 100.
    return rounded_int(canonical / std::max(MIN_FACTOR, factor));
}

int hud_canonical_value(double logical, double factor)
{
    return rounded_int(logical * std::max(MIN_FACTOR, factor));
}

int snapped_canonical_value(double canonical, std::int64_t snap_pixel)
{
    if (snap_pixel <= 1) {
        return rounded_int(canonical);
    }
    const double grid = static_cast<double>(snap_pixel);
    // With a grid of 10, 25 gives 2.5 and snaps to 20, while 35 gives 3.5 and snaps to 40.
    return rounded_int(static_cast<double>(rounded_int(canonical / grid)) * grid);
}

int snapped_logical_value(int logical, double factor, std::int64_t snap_pixel)
{
    if (snap_pixel <= 1) {
        return logical;
    }
    // The canonical value stays unrounded: the grid's own rounding is the only one.
    const double canonical = static_cast<double>(logical) * std::max(MIN_FACTOR, factor);
    // Logical 31 at factor 1.5 with a grid of 10 is 46.5 canonical, snaps to 50 and returns as 33.
    return hud_logical_value(snapped_canonical_value(canonical, snap_pixel), factor);
}

QPoint hud_position_on_screens(QPoint logical, QSize size, const std::vector<HudScreenArea>& screens)
{
    const QRect wanted(logical, size);
    if (screens.empty() || std::any_of(screens.begin(), screens.end(), [&wanted](const HudScreenArea& screen) {
            return screen.full.intersects(wanted);
        })) {
        return logical;
    }
    // Distance is measured from the window's top left corner; on a tie the earlier screen in the
    // list wins.
    const HudScreenArea& nearest = *std::min_element(
        screens.begin(), screens.end(), [&logical](const HudScreenArea& a, const HudScreenArea& b) {
            return squared_distance_to_rect(logical, a.full) < squared_distance_to_rect(logical, b.full);
        });
    const QRect area = nearest.available.isValid() ? nearest.available : nearest.full;
    // QRect::right() is the last column inside, hence the + 1: in columns 0 to 1919 a 280 wide HUD
    // goes no further than 1640. The inner max keeps the upper bound from dropping below the lower
    // one, which std::clamp requires, so a HUD larger than the area sits at its left or top edge.
    return {std::clamp(logical.x(), area.left(), std::max(area.left(), area.right() - size.width() + 1)),
            std::clamp(logical.y(), area.top(), std::max(area.top(), area.bottom() - size.height() + 1))};
}

}  // namespace orv
