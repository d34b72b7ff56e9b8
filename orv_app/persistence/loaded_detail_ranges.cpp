/*
 * Rewrites the details of one effect in place, for the keys in TRIGGER_TENTHS_KEYS. Keys the map
 * lacks are not added, and values that do not read as a number are skipped.
 */
#include "persistence/loaded_detail_ranges.h"

#include "settings_model/detail_format.h"
#include "settings_model/detail_tables.h"

#include <cmath>
#include <optional>

namespace orv {

namespace {

constexpr std::string_view LEGACY_SCALE_EFFECT = "Brake Resistance - Predictive";
constexpr std::string_view LEGACY_SCALE_KEY = "slip_threshold";
constexpr double LEGACY_SCALE_DEFAULT = 7.0;
constexpr double LEGACY_SCALE_TOLERANCE = 0.0001;
constexpr double CURRENT_SCALE_DEFAULT = 1.5;

// Must be asked of the raw number, since a clamped 7 could no longer be told from other large
// values. On this effect and key 7 or 7.00005 becomes 1.5, while 7.1 is normalised like the rest.
bool is_legacy_scale_default(std::string_view effect_name, std::string_view key, double number)
{
    return effect_name == LEGACY_SCALE_EFFECT && key == LEGACY_SCALE_KEY &&
           std::abs(number - LEGACY_SCALE_DEFAULT) <= LEGACY_SCALE_TOLERANCE;
}

}  // namespace

void normalize_loaded_details(std::string_view effect_name, DetailsMap& details)
{
    for (const std::string_view key : TRIGGER_TENTHS_KEYS) {
        DetailValue* value = details.get(key);
        if (value == nullptr) {
            continue;
        }
        const std::optional<double> number = detail_number_or_numeric_text(*value);
        if (!number) {
            continue;
        }
        *value = is_legacy_scale_default(effect_name, key, *number) ? CURRENT_SCALE_DEFAULT
                                                                     : normalize_trigger_tenths_value(DetailValue(*number));
    }
}

}  // namespace orv
