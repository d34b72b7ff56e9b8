#pragma once

#include "ondrel/trigger_state.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace orv::ondrel {

// The eleven bytes that set one adaptive trigger's effect inside an output
// report: a mode byte and its parameters.
inline constexpr std::size_t TRIGGER_EFFECT_BLOCK_SIZE = 11;
using TriggerEffectBlock = std::array<std::uint8_t, TRIGGER_EFFECT_BLOCK_SIZE>;

// How a trigger output becomes the controller's effect encoding. The
// controller divides the travel into ten zones (0 at rest, 9 fully pressed)
// and takes a force or vibration amplitude of 1..8 for each active zone:
//
// | Output                        | Encoding (mode byte)           | Zones                    | Level / frequency                 |
// |-------------------------------|--------------------------------|--------------------------|-----------------------------------|
// | Off, or strength 0            | off (0x05)                     | none                     | -                                 |
// | Resistance (brake, throttle)  | zoned feedback (0x21)          | start..end               | force from strength               |
// | Resistance overlay (kicks)    | zoned feedback (0x21)          | start..end (end: 255)    | force from the kick's level now   |
// | Pulse (a pulsing wall)        | zoned vibration (0x26)         | start..end               | amplitude from strength, pulse Hz |
// | Vibration (and tick, kerb)    | zoned vibration (0x26)         | start..9                 | amplitude from strength, its Hz   |
//
// Zoned feedback rather than the one-wall "weapon" mode, because a brake wall
// must keep pushing while the pedal is held past it; zoned vibration for
// pulses because its frequency (1..255 Hz) is the pulse rate the event asks
// for, and only within the wall's zones. A strength of 1..255 maps to a level
// of 1..8 rounding up, so a faint effect is still felt; a vibration or pulse
// at 0 Hz is off. Zones come from travel bytes (0..255) by the nearest zone.
// Threading: pure functions.
TriggerEffectBlock encode_trigger_effect(const TriggerOutput& output);

// The encoding that releases a trigger.
TriggerEffectBlock trigger_effect_off();

// A strength of 0..255 as the controller's level 0..8 (0 only for 0).
int trigger_effect_level(int strength);

}  // namespace orv::ondrel
