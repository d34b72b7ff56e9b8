/*
 * Turns effect names into the shorter labels of the debug rows. Triggers and haptics each have a
 * table of their own, and one shared lookup serves both, falling back to the name it was given.
 */
#include "hud/debug_hud_short_names.h"

#include "common/qt_text.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace orv {

namespace {

using ShortName = std::pair<std::string_view, std::string_view>;

// Keys are compared exactly, including case and the spaces around dashes, so an effect renamed
// elsewhere loses its short form until its key here is changed too. An entry that maps to itself
// gives the same result as no entry.
constexpr std::array<ShortName, 8> TRIGGER_SHORT_NAMES{{
    {"Brake Pressure", "Brake Pressure"},
    {"Brake Resistance", "Brake Resist"},
    {"Brake Resistance - Predictive", "Brake Predict"},
    {"Throttle Pressure", "Throttle Press"},
    {"Throttle Resistance - Traction", "Traction"},
    {"Acceleration G Punch", "Accel G Punch"},
    {"RPM Rev Limit", "RPM Limit"},
    {"Shift Down Howl", "Down Howl"},
}};

constexpr std::array<ShortName, 11> HAPTIC_SHORT_NAMES{{
    {"Gear Shift Bite - Core", "Shift Core"},
    {"Gear Shift Bite - High Hz", "Shift High Hz"},
    {"Gear Shift Bite - Particles", "Shift Particles"},
    {"Rumble Kerbs", "Kerbs"},
    {"Tire Limit Load", "Tire Limit"},
    {"Wheelspin Buzz", "Wheelspin"},
    {"Acceleration G Punch - Haptic", "Accel G"},
    {"Rev Limit", "Rev Limit"},
    {"Road Bumps", "Road Bumps"},
    {"Impacts", "Impacts"},
    {"Impact - Side", "Impact Side"},
}};

QString short_name_in(std::span<const ShortName> table, std::string_view effect)
{
    // A linear scan is enough for about ten entries. "Rumble Kerbs" gives "Kerbs" in the haptic
    // table, but comes back whole from the trigger table.
    const auto known =
        std::find_if(table.begin(), table.end(), [effect](const ShortName& entry) { return entry.first == effect; });
    return qt_text(known == table.end() ? effect : known->second);
}

}  // namespace

QString trigger_debug_short_name(std::string_view effect)
{
    return short_name_in(TRIGGER_SHORT_NAMES, effect);
}

QString haptic_debug_short_name(std::string_view effect)
{
    return short_name_in(HAPTIC_SHORT_NAMES, effect);
}

}  // namespace orv
