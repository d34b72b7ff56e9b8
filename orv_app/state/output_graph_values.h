#pragma once

#include "state/debug_output_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv {

class TelemetryState;

// An effect's output counts as silent once its spec is older than this.
inline constexpr double OUTPUT_GRAPH_STALE_SECONDS = 0.8;

// level / 100 clamped to 0..1; 0 when the spec is stale at `now_seconds`.
double haptic_output_graph_level(const HapticDebugSpec& spec, double now_seconds);

// The largest of force / 255, pulse_amp / 255 and vibrate_amp / 8, each
// clamped to 0..1; 0 when the spec is stale.
double trigger_output_graph_level(const TriggerDebugSpec& spec, double now_seconds);

// One output sample per haptic debug effect, in table order; effects without
// a spec sample 0.
void record_haptic_output_samples(TelemetryState& telemetry, const HapticDebugState& haptic, double now_seconds);
void record_trigger_output_samples(TelemetryState& telemetry, const TriggerDebugState& trigger, double now_seconds);

// 0..1 for an output graph item (0 without a spec), nullopt for other names.
std::optional<double> output_graph_value(std::string_view output_item, const HapticDebugState& haptic,
    const TriggerDebugState& trigger, double now_seconds);

// "--" for nullopt, else the percentage without decimals followed by "%".
std::string output_graph_display_text(std::optional<double> value);

}  // namespace orv
