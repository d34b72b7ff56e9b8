#pragma once

#include <cstdint>
#include <string_view>

namespace orv {

// The haptic effects' names as the settings maps key them and the debug spec
// map reports them. They must match the haptic default table exactly.
inline constexpr std::string_view GEAR_SHIFT_CORE = "Gear Shift Bite - Core";
inline constexpr std::string_view GEAR_SHIFT_HIGH_HZ = "Gear Shift Bite - High Hz";
inline constexpr std::string_view GEAR_SHIFT_PARTICLES = "Gear Shift Bite - Particles";
inline constexpr std::string_view RUMBLE_KERBS = "Rumble Kerbs";
inline constexpr std::string_view TIRE_LIMIT_LOAD = "Tire Limit Load";
inline constexpr std::string_view WHEELSPIN_BUZZ = "Wheelspin Buzz";
inline constexpr std::string_view ACCEL_G_PUNCH_HAPTIC = "Acceleration G Punch - Haptic";
inline constexpr std::string_view REV_LIMIT = "Rev Limit";
inline constexpr std::string_view ROAD_BUMPS = "Road Bumps";
inline constexpr std::string_view IMPACTS = "Impacts";
inline constexpr std::string_view IMPACT_SIDE = "Impact - Side";
inline constexpr std::string_view IMPACT_SMASHABLE = "Impact - Smashable";

// The games report gear 11 for a frame or two while the gearbox is between
// gears; effects that track gear changes skip it so that 3 -> 11 -> 4 is one
// upshift.
inline constexpr std::int64_t TRANSIENT_GEAR_VALUE = 11;

}  // namespace orv
