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
    if (!std::isfinite(value)) {
        return 0;
    }
    const double limit = std::numeric_limits<int>::max();
    return static_cast<int>(round_half_even_to_int(std::clamp(value, -limit, limit)));
}

}  // namespace

double normalized_main_ui_scale_factor(std::int64_t percent)
{
    return std::max(MIN_FACTOR, static_cast<double>(percent) / 100.0);
}

int hud_logical_value(double canonical, double factor)
{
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
    return rounded_int(static_cast<double>(rounded_int(canonical / grid)) * grid);
}

int snapped_logical_value(int logical, double factor, std::int64_t snap_pixel)
{
    if (snap_pixel <= 1) {
        return logical;
    }
    // The canonical value stays unrounded: the grid's own rounding is the only one.
    const double canonical = static_cast<double>(logical) * std::max(MIN_FACTOR, factor);
    return hud_logical_value(snapped_canonical_value(canonical, snap_pixel), factor);
}

}  // namespace orv
