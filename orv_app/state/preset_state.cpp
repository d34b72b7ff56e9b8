/*
 * Builds default presets and game profiles and fills gaps in a profile's slots. A profile holds
 * the slots twice, as working presets and as originals, plus four maps of its own copied from one
 * preset. Because those maps are copies, a change to a slot reaches them only when
 * copy_preset_maps_into_profile runs again.
 */
#include "state/preset_state.h"

#include "settings_model/effect_defaults.h"
#include "state/state_tables.h"

namespace orv {

namespace {

// Fills gaps only: a slot already present keeps its content, and an empty map receives a default
// for each name.
void add_missing_slots(PresetSlots& preset_slots)
{
    for (const std::string_view name : PRESET_NAMES) {
        if (!preset_slots.contains(name)) {
            preset_slots.insert_or_assign(name, PresetState::defaults());
        }
    }
}

}  // namespace

PresetState PresetState::defaults()
{
    return make_preset_state_from_maps(default_haptic_effects(), default_haptic_advanced(), default_trigger_effects(),
                                       default_trigger_advanced());
}

GameProfileState GameProfileState::defaults()
{
    GameProfileState profile;
    profile.presets = make_default_preset_slots();
    profile.original_presets = make_default_preset_slots();
    // New slots all hold these same defaults, so the profile's maps match whichever slot is
    // selected.
    copy_preset_maps_into_profile(profile, PresetState::defaults());
    return profile;
}

// The records hold only value types (details maps and Qt's copy-on-write JSON
// objects), so a member-wise copy never shares a setting with the source.
PresetState clone_preset_state(const PresetState& preset)
{
    return preset;
}

PresetState make_preset_state_from_maps(const EffectSettingsMap& haptic_effects,
                                        const NumericSettingsMap& haptic_advanced,
                                        const EffectSettingsMap& trigger_effects,
                                        const NumericSettingsMap& trigger_advanced)
{
    PresetState preset;
    preset.haptic_effects = haptic_effects;
    preset.haptic_advanced = haptic_advanced;
    preset.trigger_effects = trigger_effects;
    preset.trigger_advanced = trigger_advanced;
    return preset;
}

PresetSlots make_default_preset_slots()
{
    PresetSlots preset_slots;
    add_missing_slots(preset_slots);
    return preset_slots;
}

// Leaves the profile's four maps alone: after a fallback to the default slot they keep their
// earlier content until that slot is copied in.
void ensure_game_profile_presets(GameProfileState& profile)
{
    add_missing_slots(profile.presets);
    add_missing_slots(profile.original_presets);
    if (!is_preset_name(profile.selected_preset)) {
        profile.selected_preset = std::string(DEFAULT_PRESET_NAME);
    }
}

// The preset's extras and metadata are not carried over, since the profile has no fields for them.
void copy_preset_maps_into_profile(GameProfileState& profile, const PresetState& preset)
{
    profile.haptic_effects = preset.haptic_effects;
    profile.haptic_advanced = preset.haptic_advanced;
    profile.trigger_effects = preset.trigger_effects;
    profile.trigger_advanced = preset.trigger_advanced;
}

}  // namespace orv
