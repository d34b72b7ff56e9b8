/*
 * Turns a trigger output into the eleven-byte effect block of one trigger. The strength is reduced
 * to a level first, and level 0 ends in the off block whatever the effect. Otherwise the start and
 * end travel bytes become a zone range, and one packing routine writes it for both feedback and
 * vibration, which differ in mode byte and frequency.
 */
#include "ondrel/dualsense_trigger_effect.h"

#include <algorithm>

namespace orv::ondrel {

namespace {

constexpr std::uint8_t MODE_OFF = 0x05;
constexpr std::uint8_t MODE_ZONED_FEEDBACK = 0x21;
constexpr std::uint8_t MODE_ZONED_VIBRATION = 0x26;
constexpr int LAST_ZONE = 9;
constexpr int MAX_LEVEL = 8;
constexpr int BITS_PER_ZONE_LEVEL = 3;
constexpr std::size_t FREQUENCY_INDEX = 9;

struct ZoneRange {
    int first = 0;
    int last = LAST_ZONE;
};

ZoneRange zones_between(int start_byte, int end_byte)
{
    const int first = travel_byte_to_zone(start_byte);
    // An end that lies before the start collapses to the start zone, so at least one zone is
    // active.
    return {first, std::max(first, travel_byte_to_zone(end_byte))};
}

// Every zone of the range active at one level: a ten-bit zone mask, then the
// levels (stored as level - 1) three bits per zone.
TriggerEffectBlock zoned_block(std::uint8_t mode, ZoneRange zones, int level)
{
    std::uint16_t mask = 0;
    std::uint32_t levels = 0;
    for (int zone = zones.first; zone <= zones.last; ++zone) {
        mask = static_cast<std::uint16_t>(mask | (1u << zone));
        // Needs a level of 1..8: level 0 would wrap to all ones and spill into other zones. Zones
        // 2..3 at level 5 give mask 0x0C and levels 0x900.
        levels |= static_cast<std::uint32_t>(level - 1) << (BITS_PER_ZONE_LEVEL * zone);
    }
    TriggerEffectBlock block{};
    block[0] = mode;
    block[1] = static_cast<std::uint8_t>(mask & 0xFFu);
    block[2] = static_cast<std::uint8_t>(mask >> 8);
    for (std::size_t index = 0; index < 4; ++index) {
        block[3 + index] = static_cast<std::uint8_t>((levels >> (8 * index)) & 0xFFu);
    }
    return block;
}

TriggerEffectBlock vibration_block(ZoneRange zones, int level, int frequency_hz)
{
    if (frequency_hz <= 0) {
        return trigger_effect_off();
    }
    TriggerEffectBlock block = zoned_block(MODE_ZONED_VIBRATION, zones, level);
    block[FREQUENCY_INDEX] = static_cast<std::uint8_t>(std::min(frequency_hz, 255));
    return block;
}

}  // namespace

int trigger_effect_level(int strength)
{
    const int bounded = std::clamp(strength, 0, 255);
    // Division rounding up: strength 31 gives 502 / 255 = 1, 32 gives 510 / 255 = 2, and 255 gives
    // 8.
    return (bounded * MAX_LEVEL + 254) / 255;
}

TriggerEffectBlock trigger_effect_off()
{
    TriggerEffectBlock block{};
    block[0] = MODE_OFF;
    return block;
}

TriggerEffectBlock encode_trigger_effect(const TriggerOutput& output)
{
    const int level = trigger_effect_level(output.strength);
    if (level == 0) {
        return trigger_effect_off();
    }
    switch (output.effect) {
    case TriggerEffect::Off:
        return trigger_effect_off();
    case TriggerEffect::Resistance:
        return zoned_block(MODE_ZONED_FEEDBACK, zones_between(output.start, output.end), level);
    case TriggerEffect::Pulse:
        return vibration_block(zones_between(output.start, output.end), level, output.frequency_hz);
    case TriggerEffect::Vibration:
        return vibration_block({travel_byte_to_zone(output.start), LAST_ZONE}, level, output.frequency_hz);
    }
    return trigger_effect_off();
}

}  // namespace orv::ondrel
