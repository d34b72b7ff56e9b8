/*
 * Turns the debug specs of haptic and trigger effects into 0..1 levels for the output graphs. The
 * two level functions hold the scaling and the staleness rule. The record functions append one
 * sample per effect to the telemetry state, while output_graph_value computes the same level on
 * demand for one item name. Both paths read a missing spec as 0, so graph and live value agree for
 * the same specs and time.
 */
#include "state/output_graph_values.h"

#include "common/numeric.h"
#include "state/debug_effect_names.h"
#include "state/telemetry_items.h"
#include "state/telemetry_item_values.h"
#include "state/telemetry_state.h"

#include <algorithm>

namespace orv {

namespace {

bool is_stale(double updated_at, double now_seconds)
{
    // Strictly greater: a spec exactly 0.8 s old still counts. Both times must come from the same
    // clock, in seconds.
    return now_seconds - updated_at > OUTPUT_GRAPH_STALE_SECONDS;
}

double unit_fraction(double value, double full_scale)
{
    return clamp_finite(value / full_scale, 0.0, 1.0);
}

}  // namespace

double haptic_output_graph_level(const HapticDebugSpec& spec, double now_seconds)
{
    if (is_stale(spec.updated_at, now_seconds)) {
        return 0.0;
    }
    return unit_fraction(spec.level, 100.0);
}

double trigger_output_graph_level(const TriggerDebugSpec& spec, double now_seconds)
{
    if (is_stale(spec.updated_at, now_seconds)) {
        return 0.0;
    }
    // The strongest part wins: force 51 gives 0.2 and vibrate_amp 4 gives 0.5, so the level is
    // 0.5.
    return std::max({unit_fraction(spec.force, 255.0), unit_fraction(spec.pulse_amp, 255.0),
        unit_fraction(spec.vibrate_amp, 8.0)});
}

void record_haptic_output_samples(TelemetryState& telemetry, const HapticDebugState& haptic, double now_seconds)
{
    for (const std::string_view effect : HAPTIC_DEBUG_EFFECT_NAMES) {
        const HapticDebugSpec* spec = haptic.specs.get(effect);
        const double level = spec ? haptic_output_graph_level(*spec, now_seconds) : 0.0;
        telemetry.append_output_sample(haptic_output_item_name(effect), level);
    }
}

void record_trigger_output_samples(TelemetryState& telemetry, const TriggerDebugState& trigger, double now_seconds)
{
    for (const std::string_view effect : TRIGGER_DEBUG_EFFECT_NAMES) {
        const TriggerDebugSpec* spec = trigger.specs.get(effect);
        const double level = spec ? trigger_output_graph_level(*spec, now_seconds) : 0.0;
        telemetry.append_output_sample(trigger_output_item_name(effect), level);
    }
}

std::optional<double> output_graph_value(std::string_view output_item, const HapticDebugState& haptic,
    const TriggerDebugState& trigger, double now_seconds)
{
    if (!is_output_graph_item(output_item)) {
        return std::nullopt;
    }
    const std::optional<OutputGraphItemParts> parts = output_graph_item_parts(output_item);
    // `parts` is dereferenced without a test of its own and relies on the item check above. A kind
    // other than "haptic" is looked up among the trigger specs.
    if (parts->kind == "haptic") {
        const HapticDebugSpec* spec = haptic.specs.get(parts->effect);
        return spec ? haptic_output_graph_level(*spec, now_seconds) : 0.0;
    }
    const TriggerDebugSpec* spec = trigger.specs.get(parts->effect);
    return spec ? trigger_output_graph_level(*spec, now_seconds) : 0.0;
}

std::string output_graph_display_text(std::optional<double> value)
{
    if (!value) {
        return "--";
    }
    return format_fixed(*value * 100.0, 0) + "%";
}

}  // namespace orv
