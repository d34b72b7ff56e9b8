#pragma once

#include "settings_model/effect_setting.h"

#include <array>

namespace orv {

// The default tables. They also fix every effect's canonical name (engines
// look effects up by these exact texts) and the order of the settings pages
// and debug lists, so rows must not be reordered.

inline constexpr std::array<EffectSettingRow, 12> HAPTIC_EFFECT_DEFAULTS{{
    {"Gear Shift Bite - Core", 9, true},
    {"Gear Shift Bite - High Hz", 6, true},
    {"Gear Shift Bite - Particles", 6, true},
    {"Rumble Kerbs", 7, true},
    {"Tire Limit Load", 9, true},
    {"Wheelspin Buzz", 4, true},
    {"Acceleration G Punch - Haptic", 6, true},
    {"Rev Limit", 5, false},
    {"Road Bumps", 9, true},
    {"Impacts", 10, true},
    {"Impact - Side", 10, true},
    {"Impact - Smashable", 10, true},
}};

inline constexpr std::array<NumericSettingRow, 8> HAPTIC_ADVANCED_DEFAULTS{{
    {"Bump Sensitivity", 8},
    {"Low Class Correction", 3},
    {"Small Bump Strength", 7},
    {"Large Bump Strength", 7},
    {"Low Bump Hz", 4},
    {"High Bump Hz", 6},
    {"Attack", 5},
    {"Decay", 5},
}};

// "Drift Rumble Fade" has no trigger output of its own: it carries the drift
// detector's fade amounts for other effects in its details.
inline constexpr std::array<EffectSettingRow, 13> TRIGGER_EFFECT_DEFAULTS{{
    {"Drift Rumble Fade", 7, true},
    {"Brake Pressure", 6, true},
    {"Brake Resistance", 7, true},
    {"Brake Resistance - Predictive", 8, true},
    {"Gear Shift Kick", 7, true},
    {"Collision Kick", 8, true},
    {"Kerb Wave", 6, true},
    {"Throttle Pressure", 5, true},
    {"Throttle Resistance - Traction", 8, true},
    {"Acceleration G Punch", 7, true},
    {"Shift Down Howl", 6, true},
    {"RPM Rev Limit", 5, false},
    {"Impact Tick", 8, true},
}};

inline constexpr std::array<NumericSettingRow, 6> TRIGGER_ADVANCED_DEFAULTS{{
    {"Start Position", 4},
    {"End Position", 8},
    {"Resistance Strength", 7},
    {"Slip Release", 6},
    {"Return Delay", 3},
    {"Brake Force Blend", 5},
}};

// Fresh maps from the tables; every call builds new records so that no two
// presets ever share one.
EffectSettingsMap default_haptic_effects();
NumericSettingsMap default_haptic_advanced();
EffectSettingsMap default_trigger_effects();
NumericSettingsMap default_trigger_advanced();

}  // namespace orv
