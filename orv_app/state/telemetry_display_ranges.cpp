/*
 * Looks up the physical limits of a telemetry item in a small fixed table, by exact,
 * case-sensitive name.
 */
#include "state/telemetry_display_ranges.h"

#include <array>
#include <utility>

namespace orv {

namespace {

// The limits apply to raw values: Boost is in psi here although it is displayed in bar, so test a
// value before converting its unit.
const auto kPhysicalItemRanges = std::to_array<std::pair<std::string_view, DisplayRange>>({
    {"Accel", PEDAL_RANGE},
    {"AccelerationX", ACCELERATION_RANGE},
    {"AccelerationY", ACCELERATION_RANGE},
    {"AccelerationZ", ACCELERATION_RANGE},
    {"Boost", BOOST_PSI_RANGE},
    {"Brake", PEDAL_RANGE},
    {"Clutch", PEDAL_RANGE},
    {"CurrentEngineRpm", ENGINE_RPM_RANGE},
    {"EngineIdleRpm", ENGINE_RPM_RANGE},
    {"EngineMaxRpm", ENGINE_RPM_RANGE},
    {"Gear", GEAR_RANGE},
    {"HandBrake", PEDAL_RANGE},
    {"Power", POWER_WATTS_RANGE},
    {"Speed", SPEED_KMH_RANGE},
    {"Steer", STEER_RANGE},
    {"Torque", TORQUE_NM_RANGE},
});

}  // namespace

std::optional<DisplayRange> physical_item_range(std::string_view item)
{
    for (const auto& [name, range] : kPhysicalItemRanges) {
        if (name == item) {
            return range;
        }
    }
    return std::nullopt;
}

}  // namespace orv
