#pragma once

#include "engines/haptic/haptic_effect_context.h"
#include "engines/haptic/haptic_event_sink.h"

#include <cstdint>
#include <optional>

namespace orv {

// What the gear-shift bite remembers between frames.
struct GearShiftState {
    std::optional<std::int64_t> previous_gear;  // the last usable gear; none until one is seen
    double previous_rpm = 0.0;  // kept with every usable gear, >= 0
};

// "Gear Shift Bite": one GEAR_SHIFT event on every change between usable
// gears, carrying the three layers "- Core", "- High Hz" and "- Particles".
// The event is always recorded as a source payload (the trigger engine's gear
// shift kick follows it) and returned only when a layer is enabled.
void append_gear_shift_events(const HapticEffectContext& context, GearShiftState& state, HapticEventSink& out);

}  // namespace orv
