#pragma once

#include "settings_model/effect_setting.h"
#include "state/preset_state.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Effect and numeric maps, and whole presets, to and from snapshot JSON.

nlohmann::ordered_json effect_map_to_json(const EffectSettingsMap& effects);
nlohmann::ordered_json numeric_map_to_json(const NumericSettingsMap& settings);

// The four content maps, then the extras and metadata when not empty.
nlohmann::ordered_json preset_to_json(const PresetState& preset);

// Applies the entries of `source` (an object) whose names `target` holds and
// returns those names in file order. Values are clamped; legacy forms (a flat
// payload, `volume` for `value`) are read too.
std::vector<std::string> apply_effect_map_snapshot(EffectSettingsMap& target, const nlohmann::ordered_json& source);
std::vector<std::string> apply_numeric_map_snapshot(NumericSettingsMap& target,
                                                    const nlohmann::ordered_json& source);

// The four content maps of any record holding them (working state, profile or
// preset), so that one routine can fill each.
struct ContentMaps {
    EffectSettingsMap& haptic_effects;
    NumericSettingsMap& haptic_advanced;
    EffectSettingsMap& trigger_effects;
    NumericSettingsMap& trigger_advanced;
};

template <typename Holder>
ContentMaps content_maps_of(Holder& holder)
{
    return {holder.haptic_effects, holder.haptic_advanced, holder.trigger_effects, holder.trigger_advanced};
}

// A setting name restored from one of the four content maps.
struct RestoredContentName {
    std::string map_key;
    std::string name;
};

// Applies each of the four content keys of `source` to its map.
std::vector<RestoredContentName> apply_content_maps_snapshot(ContentMaps maps,
                                                             const nlohmann::ordered_json& source);

// The four content maps by the map rules; the extras and metadata, each when
// it is an object, replace the preset's. Names are setting names, or the key
// of a replaced extra or metadata.
std::vector<std::string> apply_preset_snapshot(PresetState& preset, const nlohmann::ordered_json& source);

}  // namespace orv
