/*
 * Supplies the names of the trigger enums, the strength of an overlay over time and the conversion
 * between start zones and travel bytes.
 */
#include "ondrel/trigger_state.h"

#include "common/numeric.h"

#include <algorithm>

namespace orv::ondrel {

// These words are also the field prefixes of kerb events in apply_kerb_side(), so changing them
// changes which fields are read.
std::string_view trigger_side_name(TriggerSide side)
{
    return side == TriggerSide::Left ? "left" : "right";
}

std::string_view trigger_effect_name(TriggerEffect effect)
{
    switch (effect) {
    case TriggerEffect::Off:
        return "off";
    case TriggerEffect::Resistance:
        return "resistance";
    case TriggerEffect::Pulse:
        return "pulse";
    case TriggerEffect::Vibration:
        return "vibration";
    }
    // Reached only by a value outside the enumerators.
    return "off";
}

std::string_view trigger_overlay_name(TriggerOverlayKind kind)
{
    switch (kind) {
    case TriggerOverlayKind::GearShiftKick:
        return "gear shift kick";
    case TriggerOverlayKind::CollisionKick:
        return "collision kick";
    case TriggerOverlayKind::ImpactTick:
        return "impact tick";
    case TriggerOverlayKind::KerbBuzz:
        return "kerb buzz";
    }
    return "overlay";
}

double TriggerOverlay::strength_at(double now) const
{
    if (!active_at(now)) {
        return 0.0;
    }
    // With a push of 0.045 s in a kick of 0.09 s, `strength` holds at 0.03 s and
    // `release_strength` at 0.06 s.
    return now - started_at < release_after_s ? strength : release_strength;
}

int zone_to_travel_byte(int zone)
{
    return static_cast<int>(round_half_even_to_int(std::clamp(zone, 0, 9) * 255.0 / 9.0));
}

int travel_byte_to_zone(int travel_byte)
{
    // Nine steps cannot hold every byte: 100 becomes zone 4, which converts back to 113. A zone
    // survives the trip through a byte unchanged.
    return static_cast<int>(round_half_even_to_int(std::clamp(travel_byte, 0, 255) * 9.0 / 255.0));
}

}  // namespace orv::ondrel
