#pragma once

#include <array>

namespace orv {

inline constexpr int STEER_HUD_BAR_COUNT = 20;
// The middle of the bar indices 0..19, between the two central bars.
inline constexpr double STEER_HUD_BAR_CENTRE_INDEX = (STEER_HUD_BAR_COUNT - 1) / 2.0;
// Below this a bar is not drawn: a sliver on the centre line.
inline constexpr double STEER_HUD_MIN_BAR_LEVEL = 0.015;

// How tall bar `index` stands relative to the balance's magnitude. With good
// grip the bars form a nearly flat block (the outermost at 0.92); as grip is
// lost (0..1) they narrow into a sharp peak at `centre_index`, the outer
// ones falling to a small floor.
double steer_hud_bar_shape_factor(double index, double centre_index, double grip_loss);

// Each bar's level, 0..1 of the half height, for a balance magnitude 0..1.
std::array<double, STEER_HUD_BAR_COUNT> steer_hud_bar_levels(double magnitude, double grip_loss);

}  // namespace orv
