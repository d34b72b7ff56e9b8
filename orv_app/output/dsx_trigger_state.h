#pragma once

#include <cstdint>
#include <vector>

namespace orv {

// DSX instruction constants: the controller addressed, the instruction type,
// the trigger numbers and the trigger modes the bridge uses.
inline constexpr std::int64_t DSX_CONTROLLER_INDEX = 0;
inline constexpr std::int64_t DSX_TRIGGER_UPDATE = 1;
inline constexpr std::int64_t DSX_TRIGGER_LEFT = 1;   // L2
inline constexpr std::int64_t DSX_TRIGGER_RIGHT = 2;  // R2
inline constexpr std::int64_t DSX_MODE_NORMAL = 0;  // no parameters
inline constexpr std::int64_t DSX_MODE_RESISTANCE = 13;  // start zone 0..9, strength 0..8
inline constexpr std::int64_t DSX_MODE_V3_VIBRATION = 23;  // start zone 1..9, amplitude 0..8, frequency 1..40
inline constexpr std::int64_t DSX_VIBRATION_FREQ_MAX = 40;

enum class DsxTrigger { left, right };

// The trigger's number in a DSX instruction.
constexpr std::int64_t dsx_trigger_number(DsxTrigger trigger)
{
    return trigger == DsxTrigger::left ? DSX_TRIGGER_LEFT : DSX_TRIGGER_RIGHT;
}

// One trigger's DSX mode and the parameters that follow it in an instruction.
struct DsxTriggerState {
    std::int64_t mode = DSX_MODE_NORMAL;
    std::vector<std::int64_t> parameters;

    static DsxTriggerState normal() { return {}; }
    static DsxTriggerState resistance(std::int64_t start_zone, std::int64_t strength)
    {
        return {DSX_MODE_RESISTANCE, {start_zone, strength}};
    }
    static DsxTriggerState vibration(std::int64_t start_zone, std::int64_t amplitude, std::int64_t frequency)
    {
        return {DSX_MODE_V3_VIBRATION, {start_zone, amplitude, frequency}};
    }

    friend bool operator==(const DsxTriggerState&, const DsxTriggerState&) = default;
};

}  // namespace orv
