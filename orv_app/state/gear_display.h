#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

inline constexpr const char* GEAR_COLOR_SHIFT = "#f1c40f";
inline constexpr const char* GEAR_COLOR_LOW = "#2ea8ff";
inline constexpr const char* GEAR_COLOR_NORMAL = "#eef3f4";

// "R" for reverse (0) and for no gear, "-" between gears, else the number;
// "--" for a number no gearbox has (above 11 or negative).
std::string format_gear_for_hud(std::optional<std::int64_t> gear);

// The gear's colour by how far the engine is into its range: the shift colour
// from 85 % of the maximum, the low colour near idle, else the normal colour.
std::string rpm_gear_color(double rpm, double max_rpm, double idle_rpm);

}  // namespace orv
