/*
 * Builds ordered settings maps from constant rows, passing each value through the same clamp that
 * other writers use.
 */
#include "settings_model/effect_setting.h"

#include "common/numeric.h"

#include <algorithm>

namespace orv {

std::int64_t clamp_setting_value(double value)
{
    // Truncation comes before the clamp, so 10.9 becomes 10 and -3.2 becomes -3, then 0. The
    // explicit type is needed because the bounds are int literals.
    return std::clamp<std::int64_t>(truncate_to_int(value), 0, 10);
}

EffectSettingsMap make_effect_settings(std::span<const EffectSettingRow> rows)
{
    EffectSettingsMap settings;
    for (const EffectSettingRow& row : rows) {
        settings.insert_or_assign(
            row.name, EffectSetting{clamp_setting_value(static_cast<double>(row.value)), row.enabled, {}});
    }
    return settings;
}

NumericSettingsMap make_numeric_settings(std::span<const NumericSettingRow> rows)
{
    NumericSettingsMap settings;
    for (const NumericSettingRow& row : rows) {
        settings.insert_or_assign(row.name, NumericSetting{clamp_setting_value(static_cast<double>(row.value))});
    }
    return settings;
}

}  // namespace orv
