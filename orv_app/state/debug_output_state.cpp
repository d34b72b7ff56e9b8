/*
 * Rebuilds the trigger and haptic debug maps from an engine's report. Each update starts from
 * default entries for the names in the effect table, overwrites those the engine reported and then
 * replaces the old map, so a value from an earlier report does not linger.
 */
#include "state/debug_output_state.h"

#include "state/debug_effect_names.h"

#include <algorithm>

namespace orv {

namespace {

template <typename Spec, typename Names>
OrderedMap<Spec> default_specs_for(const Names& names)
{
    OrderedMap<Spec> specs;
    for (const std::string_view name : names) {
        specs.insert_or_assign(name, Spec{});
    }
    return specs;
}

// Shared by both debug states: a fresh map of every table name, filled from
// the names present in the input.
template <typename Spec>
double replace_specs(OrderedMap<Spec>& specs, OrderedMap<Spec> fresh, const OrderedMap<Spec>& engine_specs)
{
    // Only copied entries raise this, so a report without any table name returns 0.0 and resets
    // last_updated_at. With copied times 4.0 and 7.5 the result is 7.5.
    double latest = 0.0;
    for (auto& [name, spec] : fresh) {
        const Spec* reported = engine_specs.get(name);
        if (reported == nullptr) {
            continue;
        }
        spec = *reported;
        latest = std::max(latest, spec.updated_at);
    }
    specs = std::move(fresh);
    return latest;
}

}  // namespace

OrderedMap<TriggerDebugSpec> TriggerDebugState::default_specs()
{
    return default_specs_for<TriggerDebugSpec>(TRIGGER_DEBUG_EFFECT_NAMES);
}

void TriggerDebugState::update_specs(const TriggerOutputSpecMap& engine_specs)
{
    last_updated_at = replace_specs(specs, default_specs(), engine_specs);
}

OrderedMap<HapticDebugSpec> HapticDebugState::default_specs()
{
    return default_specs_for<HapticDebugSpec>(HAPTIC_DEBUG_EFFECT_NAMES);
}

void HapticDebugState::update_specs(const HapticOutputSpecMap& engine_specs)
{
    last_updated_at = replace_specs(specs, default_specs(), engine_specs);
}

}  // namespace orv
