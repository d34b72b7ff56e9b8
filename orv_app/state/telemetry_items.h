#pragma once

#include "common/game_mode.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

// Telemetry items are named by the games' Data Out field names. Each game's
// list is sorted by case-insensitive name, as the telemetry page offers it.
inline constexpr std::array<std::string_view, 88> HORIZON_TELEMETRY_ITEMS = {
    "Accel", "AccelerationX", "AccelerationY", "AccelerationZ", "AngularVelocityX", "AngularVelocityY",
    "AngularVelocityZ", "BestLap", "Boost", "Brake", "CarClass", "CarGroup", "CarOrdinal",
    "CarPerformanceIndex", "Clutch", "CurrentEngineRpm", "CurrentLap", "CurrentRaceTime", "DistanceTraveled",
    "DrivetrainType", "EngineIdleRpm", "EngineMaxRpm", "Fuel", "Gear", "HandBrake", "IsRaceOn", "LapNumber",
    "LastLap", "NormalizedAIBrakeDifference", "NormalizedDrivingLine", "NormalizedSuspensionTravelFrontLeft",
    "NormalizedSuspensionTravelFrontRight", "NormalizedSuspensionTravelRearLeft",
    "NormalizedSuspensionTravelRearRight", "NumCylinders", "Pitch", "PositionX", "PositionY", "PositionZ",
    "Power", "RacePosition", "Roll", "SmashableMass", "SmashableVelDiff", "Speed", "Steer",
    "SurfaceRumbleFrontLeft", "SurfaceRumbleFrontRight", "SurfaceRumbleRearLeft", "SurfaceRumbleRearRight",
    "SuspensionTravelMetersFrontLeft", "SuspensionTravelMetersFrontRight", "SuspensionTravelMetersRearLeft",
    "SuspensionTravelMetersRearRight", "TimestampMS", "TireCombinedSlipFrontLeft",
    "TireCombinedSlipFrontRight", "TireCombinedSlipRearLeft", "TireCombinedSlipRearRight",
    "TireSlipAngleFrontLeft", "TireSlipAngleFrontRight", "TireSlipAngleRearLeft", "TireSlipAngleRearRight",
    "TireSlipRatioFrontLeft", "TireSlipRatioFrontRight", "TireSlipRatioRearLeft", "TireSlipRatioRearRight",
    "TireTempFrontLeft", "TireTempFrontRight", "TireTempRearLeft", "TireTempRearRight", "Torque", "VelocityX",
    "VelocityY", "VelocityZ", "WheelInPuddleFrontLeft", "WheelInPuddleFrontRight", "WheelInPuddleRearLeft",
    "WheelInPuddleRearRight", "WheelOnRumbleStripFrontLeft", "WheelOnRumbleStripFrontRight",
    "WheelOnRumbleStripRearLeft", "WheelOnRumbleStripRearRight", "WheelRotationSpeedFrontLeft",
    "WheelRotationSpeedFrontRight", "WheelRotationSpeedRearLeft", "WheelRotationSpeedRearRight", "Yaw",};

// The Horizon list without the Horizon-only fields, with the Motorsport-only ones.
inline constexpr std::array<std::string_view, 90> MOTORSPORT_TELEMETRY_ITEMS = {
    "Accel", "AccelerationX", "AccelerationY", "AccelerationZ", "AngularVelocityX", "AngularVelocityY",
    "AngularVelocityZ", "BestLap", "Boost", "Brake", "CarClass", "CarOrdinal", "CarPerformanceIndex",
    "Clutch", "CurrentEngineRpm", "CurrentLap", "CurrentRaceTime", "DistanceTraveled", "DrivetrainType",
    "EngineIdleRpm", "EngineMaxRpm", "Fuel", "Gear", "HandBrake", "IsRaceOn", "LapNumber", "LastLap",
    "NormalizedAIBrakeDifference", "NormalizedDrivingLine", "NormalizedSuspensionTravelFrontLeft",
    "NormalizedSuspensionTravelFrontRight", "NormalizedSuspensionTravelRearLeft",
    "NormalizedSuspensionTravelRearRight", "NumCylinders", "Pitch", "PositionX", "PositionY", "PositionZ",
    "Power", "RacePosition", "Roll", "Speed", "Steer", "SurfaceRumbleFrontLeft", "SurfaceRumbleFrontRight",
    "SurfaceRumbleRearLeft", "SurfaceRumbleRearRight", "SuspensionTravelMetersFrontLeft",
    "SuspensionTravelMetersFrontRight", "SuspensionTravelMetersRearLeft", "SuspensionTravelMetersRearRight",
    "TimestampMS", "TireCombinedSlipFrontLeft", "TireCombinedSlipFrontRight", "TireCombinedSlipRearLeft",
    "TireCombinedSlipRearRight", "TireSlipAngleFrontLeft", "TireSlipAngleFrontRight", "TireSlipAngleRearLeft",
    "TireSlipAngleRearRight", "TireSlipRatioFrontLeft", "TireSlipRatioFrontRight", "TireSlipRatioRearLeft",
    "TireSlipRatioRearRight", "TireTempFrontLeft", "TireTempFrontRight", "TireTempRearLeft",
    "TireTempRearRight", "TireWearFrontLeft", "TireWearFrontRight", "TireWearRearLeft", "TireWearRearRight",
    "Torque", "TrackOrdinal", "VelocityX", "VelocityY", "VelocityZ", "WheelInPuddleDepthFrontLeft",
    "WheelInPuddleDepthFrontRight", "WheelInPuddleDepthRearLeft", "WheelInPuddleDepthRearRight",
    "WheelOnRumbleStripFrontLeft", "WheelOnRumbleStripFrontRight", "WheelOnRumbleStripRearLeft",
    "WheelOnRumbleStripRearRight", "WheelRotationSpeedFrontLeft", "WheelRotationSpeedFrontRight",
    "WheelRotationSpeedRearLeft", "WheelRotationSpeedRearRight", "Yaw",};

// Item names written by earlier settings files.
inline constexpr std::array<std::string_view, 12> LEGACY_TELEMETRY_ITEMS = {
    "Speed", "RPM", "Boost", "Torque", "Throttle", "Brake", "Steer", "Lateral G", "Longitudinal G",
    "Wheel Slip", "Drift", "Gear",
};

// Items that combine several fields.
inline constexpr std::array<std::string_view, 4> COMBINED_TELEMETRY_ITEMS = {
    "Boost / Torque", "Drift / Slip", "G-force", "Tire",
};

namespace telemetry_items_detail {

inline constexpr std::size_t TELEMETRY_ITEM_COUNT = 107;

// The lists above in order, each name once (first occurrence kept). Built at
// compile time: a wrong count fails the build instead of truncating the list.
consteval std::array<std::string_view, TELEMETRY_ITEM_COUNT> merge_telemetry_item_lists()
{
    std::array<std::string_view, TELEMETRY_ITEM_COUNT> items{};
    std::size_t count = 0;
    const auto add_missing = [&items, &count](std::span<const std::string_view> names) {
        for (const std::string_view name : names) {
            bool listed = false;
            for (std::size_t index = 0; index < count; ++index) {
                listed = listed || items[index] == name;
            }
            if (!listed) {
                items.at(count++) = name;
            }
        }
    };
    add_missing(HORIZON_TELEMETRY_ITEMS);
    add_missing(MOTORSPORT_TELEMETRY_ITEMS);
    add_missing(LEGACY_TELEMETRY_ITEMS);
    add_missing(COMBINED_TELEMETRY_ITEMS);
    if (count != TELEMETRY_ITEM_COUNT) {
        throw "the merged telemetry item list has an unexpected length";
    }
    return items;
}

}  // namespace telemetry_items_detail

// Every name a telemetry card may hold.
inline constexpr std::array<std::string_view, telemetry_items_detail::TELEMETRY_ITEM_COUNT> TELEMETRY_ITEMS =
    telemetry_items_detail::merge_telemetry_item_lists();

bool is_telemetry_item(std::string_view name);

// The Motorsport list for MOTORSPORT, the Horizon list otherwise.
std::span<const std::string_view> telemetry_items_for_game(GameMode mode);

// Lower-case spelling -> canonical item name.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 8> TELEMETRY_NAME_ALIASES = {{
    {"rpm", "CurrentEngineRpm"},
    {"throttle", "Accel"},
    {"handbrake", "HandBrake"},
    {"g-force", "G-force"},
    {"g force", "G-force"},
    {"wheel slip", "Wheel Slip"},
    {"tire", "Wheel Slip"},
    {"drift", "Drift"},
}};

// The trimmed name, or its alias target when its lower-case form is an alias.
std::string canonical_telemetry_name(std::string_view name);

// Output graph items: one per debugged haptic or trigger effect.
inline constexpr std::string_view OUTPUT_ITEM_HAPTIC_PREFIX = "Haptic: ";
inline constexpr std::string_view OUTPUT_ITEM_TRIGGER_PREFIX = "Trigger: ";

std::string haptic_output_item_name(std::string_view effect);
std::string trigger_output_item_name(std::string_view effect);

// The haptic debug effects, then the trigger debug effects, as item names.
const std::vector<std::string>& output_graph_items();
std::string_view default_output_graph_item();
bool is_output_graph_item(std::string_view name);

struct OutputGraphItemParts {
    std::string kind;  // "haptic" or "trigger"
    std::string effect;

    friend bool operator==(const OutputGraphItemParts&, const OutputGraphItemParts&) = default;
};

// The kind and effect of a name carrying an output prefix; nullopt otherwise.
std::optional<OutputGraphItemParts> output_graph_item_parts(std::string_view name);

}  // namespace orv
