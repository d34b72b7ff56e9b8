/*
 * Condenses one trigger effect's force, wall and pulse into a record for display, and drops
 * records by name. The pulse's start zone is turned into percent of travel, so it can be compared
 * with the walls.
 */
#include "engines/trigger/trigger_debug_specs.h"

#include "common/numeric.h"

#include <algorithm>
#include <utility>

namespace orv {

namespace {

double at_least_zero(int value)
{
    return static_cast<double>(std::max(0, value));
}

}  // namespace

TriggerOutputSpec make_trigger_output_spec(
    double force, TriggerWallSpan wall, const TriggerPulseOutput& pulse, double updated_at)
{
    double wall_start = clamp_finite(wall.start, 0.0, 100.0);
    double wall_end = clamp_finite(wall.end, 0.0, 100.0);
    // Both ends are clamped before they are compared: a span of 120 to 30 becomes 100 to 30 and is
    // swapped to 30 to 100. The pulse start below relies on this order.
    if (wall_end < wall_start) {
        std::swap(wall_start, wall_end);
    }
    return {
        .force = clamp_finite(force, 0.0, 255.0),
        .wall_start = wall_start,
        .wall_end = wall_end,
        .pulse_amp = at_least_zero(pulse.pulse),
        .pulse_rate = at_least_zero(pulse.pulse_rate),
        .pulse_start = wall_start,
        .vibrate_amp = at_least_zero(pulse.vibrate_amp),
        .vibrate_freq = at_least_zero(pulse.vibrate_freq),
        .vibrate_start = std::clamp(at_least_zero(pulse.vibrate_start_zone) * 10.0, 0.0, 100.0),
        .updated_at = updated_at,
    };
}

void remove_trigger_output_specs(TriggerOutputSpecMap& specs, std::span<const std::string_view> names)
{
    for (const std::string_view name : names) {
        specs.erase(name);
    }
}

}  // namespace orv
