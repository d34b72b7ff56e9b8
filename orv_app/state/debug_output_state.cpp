#include "state/debug_output_state.h"

#include "state/debug_effect_names.h"

#include <algorithm>

namespace orv {

namespace {

void take_field(const OutputSpecMapping& mapping, const char* key, double& field)
{
    if (const auto it = mapping.find(key); it != mapping.end()) {
        field = it->second;
    }
}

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
double replace_specs(OrderedMap<Spec>& specs, OrderedMap<Spec> fresh, const OutputSpecsByEffect& specs_by_effect)
{
    double latest = 0.0;
    for (auto& [name, spec] : fresh) {
        const auto it = specs_by_effect.find(name);
        if (it == specs_by_effect.end()) {
            continue;
        }
        spec = Spec::from_mapping(it->second);
        latest = std::max(latest, spec.updated_at);
    }
    specs = std::move(fresh);
    return latest;
}

}  // namespace

TriggerDebugSpec TriggerDebugSpec::from_mapping(const OutputSpecMapping& mapping)
{
    TriggerDebugSpec spec;
    take_field(mapping, "force", spec.force);
    take_field(mapping, "wall_start", spec.wall_start);
    take_field(mapping, "wall_end", spec.wall_end);
    take_field(mapping, "pulse_amp", spec.pulse_amp);
    take_field(mapping, "pulse_rate", spec.pulse_rate);
    take_field(mapping, "pulse_start", spec.pulse_start);
    take_field(mapping, "vibrate_amp", spec.vibrate_amp);
    take_field(mapping, "vibrate_freq", spec.vibrate_freq);
    take_field(mapping, "vibrate_start", spec.vibrate_start);
    take_field(mapping, "updated_at", spec.updated_at);
    return spec;
}

HapticDebugSpec HapticDebugSpec::from_mapping(const OutputSpecMapping& mapping)
{
    HapticDebugSpec spec;
    take_field(mapping, "level", spec.level);
    take_field(mapping, "left", spec.left);
    take_field(mapping, "right", spec.right);
    take_field(mapping, "frequency", spec.frequency);
    take_field(mapping, "updated_at", spec.updated_at);
    return spec;
}

OrderedMap<TriggerDebugSpec> TriggerDebugState::default_specs()
{
    return default_specs_for<TriggerDebugSpec>(TRIGGER_DEBUG_EFFECT_NAMES);
}

void TriggerDebugState::update_specs(const OutputSpecsByEffect& specs_by_effect)
{
    last_updated_at = replace_specs(specs, default_specs(), specs_by_effect);
}

OrderedMap<HapticDebugSpec> HapticDebugState::default_specs()
{
    return default_specs_for<HapticDebugSpec>(HAPTIC_DEBUG_EFFECT_NAMES);
}

void HapticDebugState::update_specs(const OutputSpecsByEffect& specs_by_effect)
{
    last_updated_at = replace_specs(specs, default_specs(), specs_by_effect);
}

}  // namespace orv
