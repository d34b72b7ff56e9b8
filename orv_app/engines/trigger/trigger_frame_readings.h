#pragma once

#include <optional>

namespace orv {

// Telemetry values in the units the trigger rules speak of. Every reading is
// finite: an absent or non-finite field counts as 0 (the haptic engine's
// frame_number does the same).

// A pedal byte (0..255) as percent of travel, 0..100.
double pedal_percent(const std::optional<float>& pedal_byte);

// The field's value, or 0.
double frame_value(const std::optional<float>& field);

// |field|, or 0.
double frame_magnitude(const std::optional<float>& field);

}  // namespace orv
