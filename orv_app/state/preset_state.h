#pragma once

#include "common/kept_json.h"
#include "common/ordered_map.h"
#include "settings_model/effect_setting.h"

#include <string>

namespace orv {

// Payloads of a preset file kept unchanged for effects this version does not
// know, by effect name; each is a JSON object.
using ExtraEffectPayloads = OrderedMap<KeptJson>;

// The content of one preset slot. Every map is owned by its preset: copying
// the record copies each setting and its details map.
struct PresetState {
    EffectSettingsMap haptic_effects;
    NumericSettingsMap haptic_advanced;
    EffectSettingsMap trigger_effects;
    NumericSettingsMap trigger_advanced;
    ExtraEffectPayloads extra_haptic_effects;
    ExtraEffectPayloads extra_trigger_effects;
    KeptJson metadata;  // provenance of a preset read from a file: a JSON object, or empty

    // A preset built from the four default tables.
    static PresetState defaults();

    friend bool operator==(const PresetState&, const PresetState&) = default;
};

using PresetSlots = OrderedMap<PresetState>;

// One game's profile: six slots, their built-in originals and a copy of the
// selected slot's four maps.
struct GameProfileState {
    std::string selected_preset = "Base";
    PresetSlots presets;
    PresetSlots original_presets;
    EffectSettingsMap haptic_effects;
    NumericSettingsMap haptic_advanced;
    EffectSettingsMap trigger_effects;
    NumericSettingsMap trigger_advanced;

    static GameProfileState defaults();

    friend bool operator==(const GameProfileState&, const GameProfileState&) = default;
};

// A full copy: the four maps, the extras and the metadata.
PresetState clone_preset_state(const PresetState& preset);

// A preset from copies of four maps, with no extras and no metadata.
PresetState make_preset_state_from_maps(const EffectSettingsMap& haptic_effects,
                                        const NumericSettingsMap& haptic_advanced,
                                        const EffectSettingsMap& trigger_effects,
                                        const NumericSettingsMap& trigger_advanced);

// One default preset per slot name, in slot order.
PresetSlots make_default_preset_slots();

// Adds a default preset for every slot name missing from `presets` or
// `original_presets`, and falls back to "Base" for an unknown selection.
void ensure_game_profile_presets(GameProfileState& profile);

// Sets the profile's four maps to copies of the preset's maps.
void copy_preset_maps_into_profile(GameProfileState& profile, const PresetState& preset);

}  // namespace orv
