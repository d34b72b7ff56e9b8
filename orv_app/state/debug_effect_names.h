#pragma once

#include <array>
#include <string_view>

namespace orv {

// The haptic effects whose last output the debug HUD and the output graph
// show, in the order of the haptic effect defaults.
inline constexpr std::array<std::string_view, 12> HAPTIC_DEBUG_EFFECT_NAMES = {
    "Gear Shift Bite - Core",
    "Gear Shift Bite - High Hz",
    "Gear Shift Bite - Particles",
    "Rumble Kerbs",
    "Tire Limit Load",
    "Wheelspin Buzz",
    "Acceleration G Punch - Haptic",
    "Rev Limit",
    "Road Bumps",
    "Impacts",
    "Impact - Side",
    "Impact - Smashable",
};

// The trigger effects whose last output the debug HUD and the output graph show.
inline constexpr std::array<std::string_view, 8> TRIGGER_DEBUG_EFFECT_NAMES = {
    "Brake Pressure",
    "Brake Resistance",
    "Brake Resistance - Predictive",
    "Throttle Pressure",
    "Throttle Resistance - Traction",
    "Acceleration G Punch",
    "RPM Rev Limit",
    "Shift Down Howl",
};

}  // namespace orv
