#pragma once

#include "common/ordered_map.h"
#include "settings_model/detail_value.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace orv {

// The settings of one effect in one preset. Copying the record deep-copies
// `details`, so presets cloned from each other never share a details map.
struct EffectSetting {
    std::int64_t value = 0;  // 0 to 10; written only through clamp_setting_value
    bool enabled = true;
    DetailsMap details;

    friend bool operator==(const EffectSetting&, const EffectSetting&) = default;
};

// An advanced value shown when an effect has no detail groups; 0 to 10.
struct NumericSetting {
    std::int64_t value = 0;

    friend bool operator==(const NumericSetting&, const NumericSetting&) = default;
};

using EffectSettingsMap = OrderedMap<EffectSetting>;
using NumericSettingsMap = OrderedMap<NumericSetting>;

// One row of an effect table: name, strength and whether it starts enabled.
struct EffectSettingRow {
    std::string_view name;
    std::int64_t value = 0;
    bool enabled = true;
};

// One row of an advanced table.
struct NumericSettingRow {
    std::string_view name;
    std::int64_t value = 0;
};

// Truncates toward zero (7.9 -> 7, -0.5 -> 0), then clamps to 0..10; NaN
// gives 0. Every write of a setting value goes through it, so values from
// files and widgets cannot leave the shared scale.
std::int64_t clamp_setting_value(double value);

// A fresh map in the order of `rows`, each record with an empty details map.
EffectSettingsMap make_effect_settings(std::span<const EffectSettingRow> rows);
NumericSettingsMap make_numeric_settings(std::span<const NumericSettingRow> rows);

}  // namespace orv
