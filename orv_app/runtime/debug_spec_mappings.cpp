/*
 * Turns haptic and trigger output specs, grouped by effect name, into mappings from field name to
 * value. Each public function walks its map and passes every spec to the helper for its type, and
 * an empty map gives an empty result.
 */
#include "runtime/debug_spec_mappings.h"

namespace orv {

namespace {

OutputSpecMapping haptic_mapping(const HapticOutputSpec& spec)
{
    // The keys are spelled out by hand, so a field added to the spec shows up only once it is
    // listed here too.
    return {{"level", spec.level},
            {"left", spec.left},
            {"right", spec.right},
            {"frequency", spec.frequency},
            {"updated_at", spec.updated_at}};
}

OutputSpecMapping trigger_mapping(const TriggerOutputSpec& spec)
{
    return {{"force", spec.force},
            {"wall_start", spec.wall_start},
            {"wall_end", spec.wall_end},
            {"pulse_amp", spec.pulse_amp},
            {"pulse_rate", spec.pulse_rate},
            {"pulse_start", spec.pulse_start},
            {"vibrate_amp", spec.vibrate_amp},
            {"vibrate_freq", spec.vibrate_freq},
            {"vibrate_start", spec.vibrate_start},
            {"updated_at", spec.updated_at}};
}

}  // namespace

OutputSpecsByEffect haptic_specs_by_effect(const HapticOutputSpecMap& specs)
{
    OutputSpecsByEffect mappings;
    for (const auto& [name, spec] : specs) {
        mappings.emplace(name, haptic_mapping(spec));
    }
    return mappings;
}

OutputSpecsByEffect trigger_specs_by_effect(const TriggerOutputSpecMap& specs)
{
    OutputSpecsByEffect mappings;
    // Repeats the haptic loop because the spec types differ; both end in the same result type, so
    // a reader can treat them alike.
    for (const auto& [name, spec] : specs) {
        mappings.emplace(name, trigger_mapping(spec));
    }
    return mappings;
}

}  // namespace orv
