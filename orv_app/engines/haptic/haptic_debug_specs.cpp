#include "engines/haptic/haptic_debug_specs.h"

#include "common/numeric.h"
#include "engines/event_param_reading.h"
#include "engines/haptic/haptic_effect_names.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace orv {

namespace {

// How one event turns into the spec of one effect. level = the larger of
// `level_keys` (1 when none) x `volume_key` x 10 x `scale_key`; a side key
// left empty reads as 1 (the event has no balance), frequency keys left empty
// read as 0.
struct SpecRule {
    std::string_view event_name;
    std::string_view effect_name;
    std::array<std::string_view, 2> level_keys;
    std::string_view volume_key;
    std::string_view scale_key;
    std::string_view left_key;
    std::string_view right_key;
    std::array<std::string_view, 2> frequency_keys;
};

constexpr std::array<SpecRule, 12> SPEC_RULES{{
    {"GEAR_SHIFT", GEAR_SHIFT_CORE, {}, "coreVolume", {}, "coreLeft", "coreRight", {}},
    {"GEAR_SHIFT", GEAR_SHIFT_HIGH_HZ, {}, "highHzVolume", {}, "highHzLeft", "highHzRight", {}},
    {"GEAR_SHIFT", GEAR_SHIFT_PARTICLES, {}, "particlesVolume", {}, "particlesLeft", "particlesRight", {}},
    {"RUMBLE_KERBS", RUMBLE_KERBS, {"fl", "fr"}, "volume", {}, "fl", "fr", {"hz"}},
    {"TIRE_LIMIT_LOAD", TIRE_LIMIT_LOAD, {"left", "right"}, "volume", {}, "left", "right", {"leftHz"}},
    {"WHEELSPIN_BUZZ", WHEELSPIN_BUZZ, {"left", "right"}, "volume", {}, "left", "right", {"hz"}},
    {"ACCEL_G_PUNCH_HAPTIC", ACCEL_G_PUNCH_HAPTIC, {"left", "right"}, "volume", {}, "left", "right", {"hz"}},
    {"REV_LIMIT", REV_LIMIT, {"left", "right"}, "volume", "strengthScale", "left", "right", {}},
    {"ROAD_BUMPS", ROAD_BUMPS, {"left", "right"}, "volume", {}, "left", "right", {"hz"}},
    {"IMPACT", IMPACTS, {"power"}, "volume", {}, {}, {}, {"lowHz", "highHz"}},
    {"IMPACT_SIDE", IMPACT_SIDE, {"power"}, "volume", {}, {}, {}, {}},
    {"IMPACT_SMASHABLE", IMPACT_SMASHABLE, {"power"}, "volume", {}, {}, {}, {"lightHz", "heavyHz"}},
}};

// A parameter that is present but unreadable counts as 0, like an absent one.
double param_or_zero(const OutputEventPayload& event, std::string_view key)
{
    return event_param_number_or(event, key, 0.0);
}

// The larger of the named parameters; `when_none` when no key is named.
double largest_param(const OutputEventPayload& event, const std::array<std::string_view, 2>& keys, double when_none)
{
    std::optional<double> largest;
    for (const std::string_view key : keys) {
        if (!key.empty()) {
            const double value = param_or_zero(event, key);
            largest = largest ? std::max(*largest, value) : value;
        }
    }
    return largest.value_or(when_none);
}

// An event without a strength scale plays at its plain level; one that
// carries an unreadable scale counts as 0, like any unreadable parameter.
double strength_scale(const OutputEventPayload& event, std::string_view key)
{
    if (key.empty() || !has_event_param(event, key)) {
        return 1.0;
    }
    return param_or_zero(event, key);
}

double side_share(const OutputEventPayload& event, std::string_view key)
{
    return key.empty() ? 1.0 : param_or_zero(event, key);
}

HapticOutputSpec spec_of(const OutputEventPayload& event, const SpecRule& rule, double now_seconds)
{
    const double level = largest_param(event, rule.level_keys, 1.0) * param_or_zero(event, rule.volume_key) * 10.0 *
                         strength_scale(event, rule.scale_key);
    return {
        .level = clamp_finite(level, 0.0, 100.0),
        .left = clamp_finite(side_share(event, rule.left_key), 0.0, 1.0),
        .right = clamp_finite(side_share(event, rule.right_key), 0.0, 1.0),
        .frequency = std::max(0.0, largest_param(event, rule.frequency_keys, 0.0)),
        .updated_at = now_seconds,
    };
}

// The loudest spec of an effect wins; among equals the one offered first.
void offer_spec(HapticOutputSpecMap& specs, std::string_view effect_name, const HapticOutputSpec& spec)
{
    const HapticOutputSpec* held = specs.get(effect_name);
    if (held != nullptr && held->level >= spec.level) {
        return;
    }
    specs.insert_or_assign(effect_name, spec);
}

}  // namespace

void rebuild_haptic_debug_specs(
    std::span<const OutputEventPayload> payloads, double now_seconds, HapticOutputSpecMap& specs)
{
    specs.clear();
    for (const OutputEventPayload& event : payloads) {
        for (const SpecRule& rule : SPEC_RULES) {
            if (rule.event_name == event.name) {
                offer_spec(specs, rule.effect_name, spec_of(event, rule, now_seconds));
            }
        }
    }
}

HapticOutputSpecMap haptic_debug_specs_from_payloads(std::span<const OutputEventPayload> payloads, double now_seconds)
{
    HapticOutputSpecMap specs;
    rebuild_haptic_debug_specs(payloads, now_seconds, specs);
    return specs;
}

}  // namespace orv
