#pragma once

#include "common/telemetry_scales.h"
#include "state/telemetry_last_fields.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Values of telemetry items read from the `last_` fields of a parsed frame.
// Every function takes the canonical item name (see canonical_telemetry_name).


struct GForceValues {
    double lateral = 0.0;
    double longitudinal = 0.0;
};

// Lateral g = -accel x / g, longitudinal g = -accel z / g; absent counts as 0.
GForceValues g_force_values(const TelemetryLastFields& last);

// Per corner (FL, FR, RL, RR), 0 to 1: the largest of |slip ratio| / 2.0,
// |slip angle| / 1.35 and |combined slip| / 2.2, each capped at 1.
std::array<double, 4> tire_slip_levels(const TelemetryLastFields& last);

// The `last_` field of the item's meaning; nullopt for items without one
// (combined items, "Lateral G", "Longitudinal G", unknown names).
std::optional<double> raw_item_value(const TelemetryLastFields& last, std::string_view item);

// The item's display text; "--" for absent values and for values that are
// not finite or lie outside the item's range (telemetry_display_ranges.h).
std::string item_display_text(const TelemetryLastFields& last, std::string_view item);

// Whether the item graphs the steering balance, which needs the state's
// stabiliser and so is not computed by item_graph_value.
bool item_graphs_steer_balance(std::string_view item);

// The item's value normalised to 0..1 or -1..1; nullopt for items without a
// graph, for items whose absent value stays absent, and for NaN.
std::optional<double> item_graph_value(const TelemetryLastFields& last, std::string_view item);

// Fixed-point text with `decimals` decimals, never a negative zero ("-0.00"
// shows as "0.00"); "--" for a non-finite value.
std::string format_fixed(double value, int decimals);

}  // namespace orv
