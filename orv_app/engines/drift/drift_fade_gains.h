#pragma once

#include "engines/effect_gains.h"
#include "settings_model/detail_value.h"

#include <array>
#include <string_view>

namespace orv {

// One effect the drift fade scales, the detail of "Drift Rumble Fade" that
// holds the level it keeps (0 silences it, 10 leaves it untouched) and the
// level used when that detail is missing or unreadable.
struct DriftGainDetailKey {
    std::string_view effect_name;
    std::string_view detail_key;
    double fallback_level = 0.0;
};

inline constexpr std::array<DriftGainDetailKey, 5> GAIN_DETAIL_KEYS{{
    {"Wheelspin Buzz", "wheelspin_buzz", 2.0},
    {"Throttle Pressure", "throttle_pressure", 0.0},
    {"Throttle Resistance - Traction", "throttle_traction", 0.0},
    {"Acceleration G Punch", "accel_g_punch", 3.0},
    {"RPM Rev Limit", "rpm_rev_limit", 8.0},
}};

// A detail on the 0..10 scale: the value as a decimal (numeric texts such as
// "7" included), rounded half to even and clamped to 0..10. A missing key, a
// toggle, a non-numeric text, NaN or an infinity gives `fallback_level`.
double read_drift_level(const DetailsMap& details, std::string_view key, double fallback_level);

// Writes one gain (level / 10, 0..1) per row of GAIN_DETAIL_KEYS into
// `gains`, in the table's order. Entries already there are updated in place,
// so a fade that stays in force costs no allocation per frame.
void write_drift_fade_gains(const DetailsMap& details, EffectGainsMap& gains);

}  // namespace orv
