#pragma once

#include "common/ordered_map.h"
#include "output/output_event_payload.h"

#include <span>

namespace orv {

// What one haptic effect last sent, for the haptic debug HUD and the output
// graphs: loudness in percent, the side balance and the pitch.
struct HapticOutputSpec {
    double level = 0.0;  // 0..100
    double left = 0.0;  // 0..1
    double right = 0.0;  // 0..1
    double frequency = 0.0;  // Hz, >= 0
    double updated_at = 0.0;  // monotonic seconds of the frame

    friend bool operator==(const HapticOutputSpec&, const HapticOutputSpec&) = default;
};

// Haptic effect name -> its spec. Only effects that sent an event this frame
// are present.
using HapticOutputSpecMap = OrderedMap<HapticOutputSpec>;

// Empties `specs` and fills it from `payloads`, keeping the loudest spec per
// effect (the earlier one among equals). Events the debug HUD does not know
// are skipped. Writes into the caller's map so the engine can reuse it.
void rebuild_haptic_debug_specs(
    std::span<const OutputEventPayload> payloads, double now_seconds, HapticOutputSpecMap& specs);

// The same as a fresh map.
HapticOutputSpecMap haptic_debug_specs_from_payloads(std::span<const OutputEventPayload> payloads, double now_seconds);

}  // namespace orv
