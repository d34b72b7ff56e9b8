/*
 * Moves settings between the working effect maps, the profile of the current game and that
 * profile's preset slots. Syncing writes the working maps out to the slot, loading copies a slot
 * back over them, and both pass through the brake exclusivity rule. Switching game or preset
 * therefore syncs before it changes the selection and loads afterwards; reversing that order would
 * file edits under the wrong slot or lose them. The debug output calls stand apart: they update
 * the debug state first, then record telemetry samples from it. Two dirty flags separate preset
 * edits from other preferences.
 */
#include "state/app_state.h"

#include "settings_model/effect_defaults.h"
#include "state/output_graph_values.h"
#include "state/state_tables.h"

#include <utility>

namespace orv {

namespace {

// Returns a reference into `profile.presets`, so it is meant for immediate copying, before that
// map changes again. A selected slot that does not exist yet is filled with defaults first, which
// keeps the dereference valid.
const PresetState& selected_slot_created(GameProfileState& profile)
{
    if (!profile.presets.contains(profile.selected_preset)) {
        profile.presets.insert_or_assign(profile.selected_preset, PresetState::defaults());
    }
    return *profile.presets.get(profile.selected_preset);
}

// Tests for emptiness first because dereferencing `begin()` of an empty map is undefined.
template <typename Map>
std::string first_key_or_empty(const Map& map)
{
    return map.empty() ? std::string() : map.begin()->first;
}

}  // namespace

AppState::AppState()
{
    initialise_profiles();
}

AppState::AppState(const MonotonicClock& clock) : telemetry(clock)
{
    initialise_profiles();
}

// The working maps must be filled before the final sync, which snapshots them into the slot of the
// current game; with empty maps it would store an empty preset.
void AppState::initialise_profiles()
{
    haptic_effects = default_haptic_effects();
    haptic_advanced = default_haptic_advanced();
    trigger_effects = default_trigger_effects();
    trigger_advanced = default_trigger_advanced();
    game_profiles = {{GameMode::HORIZON, GameProfileState::defaults()},
                     {GameMode::MOTORSPORT, GameProfileState::defaults()}};
    normalize_trigger_brake_exclusivity(selected_trigger_effect);
    sync_current_game_profile();
}

// An existing profile is left as it is, since `try_emplace` inserts only when the key is absent.
// The preset check still runs on every call, because callers go on to look up slots by name and
// dereference the result.
GameProfileState& AppState::profile_created(GameMode mode)
{
    const auto [it, inserted] = game_profiles.try_emplace(mode, GameProfileState::defaults());
    ensure_game_profile_presets(it->second);
    return it->second;
}

GameProfileState& AppState::current_profile_created()
{
    return profile_created(game_mode);
}

// Direction is working maps to profile. An unknown preset name is replaced by the default before
// it serves as a slot key.
void AppState::sync_current_game_profile()
{
    normalize_trigger_brake_exclusivity(selected_trigger_effect);
    GameProfileState& profile = current_profile_created();
    if (!is_preset_name(selected_preset)) {
        selected_preset = std::string(DEFAULT_PRESET_NAME);
    }
    PresetState synced = make_preset_state_from_maps(haptic_effects, haptic_advanced, trigger_effects, trigger_advanced);
    // Editing must never drop what a preset file carried beyond the known effects.
    if (const PresetState* existing = profile.presets.get(selected_preset)) {
        synced.extra_haptic_effects = existing->extra_haptic_effects;
        synced.extra_trigger_effects = existing->extra_trigger_effects;
        synced.metadata = existing->metadata;
    }
    profile.selected_preset = selected_preset;
    // Has to precede the insertion below, which moves `synced` away. The insertion also replaces
    // the slot that `existing` points to, so the extras are copied out before it.
    copy_preset_maps_into_profile(profile, synced);
    profile.presets.insert_or_assign(selected_preset, std::move(synced));
}

// Direction is profile to working maps, overwriting whatever they held. Callers either sync first
// or have just replaced the slot on purpose. `game_mode` is not changed here, so it has to match
// `mode` already.
void AppState::load_game_profile(GameMode mode)
{
    GameProfileState& profile = profile_created(mode);
    const PresetState& slot = selected_slot_created(profile);
    selected_preset = profile.selected_preset;
    haptic_effects = slot.haptic_effects;
    haptic_advanced = slot.haptic_advanced;
    trigger_effects = slot.trigger_effects;
    trigger_advanced = slot.trigger_advanced;
    normalize_trigger_brake_exclusivity(selected_trigger_effect);
    // Built from the working maps after normalisation rather than from the slot, so the profile
    // receives the same brake selection the engines read.
    copy_preset_maps_into_profile(
        profile, make_preset_state_from_maps(haptic_effects, haptic_advanced, trigger_effects, trigger_advanced));
    // A selection survives the load if the new maps still have that effect; otherwise it moves to
    // the first key, or to an empty name when the map is empty.
    if (!haptic_effects.contains(selected_haptic_effect)) {
        selected_haptic_effect = first_key_or_empty(haptic_effects);
    }
    if (!trigger_effects.contains(selected_trigger_effect)) {
        selected_trigger_effect = first_key_or_empty(trigger_effects);
    }
}

void AppState::set_game_mode(GameMode mode)
{
    if (mode == game_mode) {
        write_footer(std::string(selected_game_label()) + " is already selected.",
                     "Game-specific settings profile is already active.");
        return;
    }
    // Sync files the working maps under `game_mode`, so it must run before the assignment. Done
    // after it, the HORIZON edits would land in the MOTORSPORT profile.
    sync_current_game_profile();
    game_mode = mode;
    load_game_profile(mode);
    write_footer(std::string(selected_game_label()) + " selected.",
                 "Game-specific preset, haptic, and trigger settings profile loaded.");
    mark_unsaved_changes();
}

PresetActionError AppState::set_preset(std::string_view name)
{
    if (!is_preset_name(name)) {
        return "Unknown preset: " + std::string(name);
    }
    sync_current_game_profile();
    // Only the profile's selection changes here; the load then copies it to `selected_preset`.
    // Setting `selected_preset` before the sync above would overwrite the newly chosen slot with
    // the old preset's values.
    current_profile_created().selected_preset = std::string(name);
    load_game_profile(game_mode);
    write_footer("Preset selected: " + std::string(name), std::string(selected_game_label()) + " preset slot loaded.");
    mark_unsaved_changes();
    return std::nullopt;
}

PresetActionError AppState::load_preset_values_into_current(std::string_view source)
{
    if (!is_preset_name(source)) {
        return "Unknown preset: " + std::string(source);
    }
    if (source == selected_preset) {
        write_footer(std::string(source) + " is already the active preset.",
                     "Load source is the same as the current preset.");
        return std::nullopt;
    }
    // No sync is needed first, because the working values are about to be replaced. The source
    // slot stays intact: a clone goes into the active slot and is then loaded.
    GameProfileState& profile = current_profile_created();
    PresetState copied = clone_preset_state(*profile.presets.get(source));
    profile.presets.insert_or_assign(profile.selected_preset, std::move(copied));
    load_game_profile(game_mode);
    write_footer("Preset values loaded: " + std::string(source) + " -> " + selected_preset,
                 std::string(selected_game_label()) + " current preset was overwritten with selected preset values.");
    mark_preset_unsaved_changes();
    return std::nullopt;
}

void AppState::restore_current_preset_original_settings()
{
    // Brings `profile.selected_preset` in line with `selected_preset`, so the lookup and the
    // replacement below address the active slot. The synced values themselves are discarded at
    // once.
    sync_current_game_profile();
    GameProfileState& profile = current_profile_created();
    PresetState original = clone_preset_state(*profile.original_presets.get(profile.selected_preset));
    profile.presets.insert_or_assign(profile.selected_preset, std::move(original));
    load_game_profile(game_mode);
    write_footer("Original settings restored: " + selected_preset,
                 std::string(selected_game_label()) + " preset slot restored from the built-in original preset store.");
    mark_preset_unsaved_changes();
}

void AppState::update_haptic_debug_specs(const HapticOutputSpecMap& engine_specs, double now_seconds)
{
    haptic_debug.update_specs(engine_specs);
    record_haptic_output_samples(telemetry, haptic_debug, now_seconds);
}

void AppState::update_trigger_debug_specs(const TriggerOutputSpecMap& engine_specs, double now_seconds)
{
    trigger_debug.update_specs(engine_specs);
    record_trigger_output_samples(telemetry, trigger_debug, now_seconds);
}

std::optional<double> AppState::output_graph_value_for(std::string_view output_item, double now_seconds) const
{
    return output_graph_value(output_item, haptic_debug, trigger_debug, now_seconds);
}

std::string AppState::output_graph_display_value_for(std::string_view output_item, double now_seconds) const
{
    return output_graph_display_text(output_graph_value_for(output_item, now_seconds));
}

void AppState::mark_unsaved_changes()
{
    unsaved_changes = true;
}

// Raises both flags, so a pending preset edit always counts as an unsaved change too.
// `mark_preferences_saved` builds on this: after a preset edit it leaves `unsaved_changes` true,
// after a mere unit change it clears it.
void AppState::mark_preset_unsaved_changes()
{
    unsaved_changes = true;
    preset_unsaved_changes = true;
}

// The preferences were written but the preset content of the last full save
// was kept, so only pending preset edits remain unsaved.
void AppState::mark_preferences_saved()
{
    unsaved_changes = preset_unsaved_changes;
}

void AppState::mark_settings_saved()
{
    unsaved_changes = false;
    preset_unsaved_changes = false;
}

void AppState::write_footer(std::string message, std::string details)
{
    footer.message = std::move(message);
    footer.details = std::move(details);
}

// Common ending of the effect setters. They change only the working maps, and the sync carries
// that change into the active slot; an edit that skipped it would be lost on the next load.
void AppState::finish_preset_edit(std::string message, std::string details)
{
    sync_current_game_profile();
    write_footer(std::move(message), std::move(details));
    mark_preset_unsaved_changes();
}

}  // namespace orv
