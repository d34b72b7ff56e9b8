#pragma once

#include "engines/drift/drift_signals.h"
#include "state/telemetry_last_fields.h"

namespace orv {

class TelemetryState;

// The drift detector's balance of the last frame: -1 (understeer) to 1
// (oversteer), and the grip loss 0..1.
OversteerBalance raw_oversteer_balance(const TelemetryLastFields& last);

// The balance the Steer HUD shows: the raw balance with sign hysteresis, so a
// single frame of the opposite sign does not flip the display; a flip needs a
// hold time and a stronger or persistent opposite reading. Advances the
// stabiliser at most once per recorded datagram (cached by `packet_count`);
// an unparsed datagram reads (0, 0) and leaves the stabiliser alone.
// `now_seconds` is monotonic time, used to time the hold before a flip.
OversteerBalance current_oversteer_balance(TelemetryState& state, double now_seconds);

}  // namespace orv
