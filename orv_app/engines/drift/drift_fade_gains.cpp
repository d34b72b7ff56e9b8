#include "engines/drift/drift_fade_gains.h"

#include "common/numeric.h"
#include "output/event_value_conversion.h"

#include <cmath>
#include <optional>

namespace orv {

namespace {

constexpr double LEVEL_MAX = 10.0;

}  // namespace

double read_drift_level(const DetailsMap& details, std::string_view key, double fallback_level)
{
    const DetailValue* entry = details.get(key);
    const std::optional<double> number = entry != nullptr ? detail_as_float(*entry) : std::nullopt;
    // An infinite level has no sensible rounding; it is treated like any
    // other value that is not a usable number.
    if (!number || !std::isfinite(*number)) {
        return fallback_level;
    }
    return clamp_finite(round_half_even(*number), 0.0, LEVEL_MAX);
}

void write_drift_fade_gains(const DetailsMap& details, EffectGainsMap& gains)
{
    for (const DriftGainDetailKey& row : GAIN_DETAIL_KEYS) {
        const double level = read_drift_level(details, row.detail_key, row.fallback_level);
        gains.insert_or_assign(row.effect_name, clamp_finite(level / LEVEL_MAX, 0.0, 1.0));
    }
}

}  // namespace orv
