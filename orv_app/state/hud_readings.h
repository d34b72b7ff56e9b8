#pragma once

#include "engines/drift/drift_frame_readings.h"
#include "state/telemetry_last_fields.h"

#include <cstdint>
#include <optional>

namespace orv {

// The HUD derivations read the `last_` fields with the drift detector's rules
// (absent, NaN and the infinities read as 0; pedals as 0..1; steer as
// |steer| / 127), so the HUD and the drift fade agree on every shared measure.
DriftFrameReadings hud_drift_readings(const TelemetryLastFields& last);

// A `last_` float as a plain number: absent, NaN and the infinities read as 0.
double hud_number(const std::optional<float>& field);

// The same for an integer field, absent reading as `absent_value`.
std::int64_t hud_integer(const std::optional<std::int64_t>& field, std::int64_t absent_value = 0);

}  // namespace orv
