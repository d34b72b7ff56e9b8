/*
 * Turns a balance magnitude and a grip loss into the heights of a row of bars. The shape factor
 * blends a nearly flat profile with a peaked one by grip loss, and the levels scale that shape by
 * the magnitude. Nothing is stored between calls.
 */
#include "hud/steer_hud_bars.h"

#include "common/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace orv {

namespace {

// Grip loss up to this still draws the flat block.
constexpr double SHAPE_LOSS_START = 0.18;
constexpr double BASE_FOCUS_POWER = 1.35;
constexpr double FOCUS_POWER_RANGE = 4.2;
constexpr double FLAT_EDGE_DROP = 0.08;
constexpr double MIN_EDGE_FLOOR = 0.012;
constexpr double EDGE_FLOOR_RANGE = 0.12;

}  // namespace

double steer_hud_bar_shape_factor(double index, double centre_index, double grip_loss)
{
    const double loss = clamp_finite(grip_loss, 0.0, 1.0);
    // 0 at the centre, 1 at the outermost bar: index 0 of centre 9.5 gives 9.5 / 9.5. The lower
    // bound of 1 avoids dividing by zero.
    const double distance = std::abs(index - centre_index) / std::max(1.0, centre_index);
    // Stretches the loss beyond the threshold back to 0..1: a loss of 0.59 gives 0.41 / 0.82 =
    // 0.5.
    const double shape_loss = clamp_finite((loss - SHAPE_LOSS_START) / (1.0 - SHAPE_LOSS_START), 0.0, 1.0);
    const double focus_power = BASE_FOCUS_POWER + shape_loss * FOCUS_POWER_RANGE;
    // An index beyond the outermost bar would make the base negative, which pow cannot raise to a
    // fractional power.
    const double focused_peak = std::pow(std::max(0.0, 1.0 - distance), focus_power);
    const double flat = 1.0 - FLAT_EDGE_DROP * distance;
    // Falls from 0.132 at full grip to 0.012 at full loss.
    const double edge_floor = MIN_EDGE_FLOOR + EDGE_FLOOR_RANGE * (1.0 - shape_loss);
    return std::max(edge_floor, flat * (1.0 - shape_loss) + focused_peak * shape_loss);
}

std::array<double, STEER_HUD_BAR_COUNT> steer_hud_bar_levels(double magnitude, double grip_loss)
{
    const double shown = clamp_finite(magnitude, 0.0, 1.0);
    std::array<double, STEER_HUD_BAR_COUNT> levels{};
    for (std::size_t index = 0; index < levels.size(); ++index) {
        levels[index] =
            shown * steer_hud_bar_shape_factor(static_cast<double>(index), STEER_HUD_BAR_CENTRE_INDEX, grip_loss);
    }
    return levels;
}

}  // namespace orv
