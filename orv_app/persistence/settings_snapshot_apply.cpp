/*
 * Applies a parsed settings document to an `AppState` that already holds usable values. The shown
 * steps check type and validity before they store, so a missing or unsuitable entry leaves the
 * present value, and they append the name of what they restored to one shared list. Order matters:
 * the game mode is set first because the closing step works on that mode's profile, and options
 * come before the HUD, which needs the interface scale.
 */
#include "persistence/settings_snapshot_apply.h"

#include "persistence/preset_snapshot.h"
#include "persistence/settings_snapshot_schema.h"
#include "persistence/settings_snapshot_sections.h"
#include "persistence/settings_snapshot_values.h"
#include "state/app_state.h"
#include "state/state_tables.h"

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

// Null for anything but a string. The pointer refers into `value`, so it is valid only while the
// document lives unchanged.
const std::string* text_of(const Json& value)
{
    return value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
}

// The two choices are independent: an unknown game mode does not stop the preset from being
// restored.
void apply_selection(AppState& state, const Json& snapshot, RestoredNames& restored)
{
    if (const std::string* game = text_of(snapshot_member(snapshot, "game_mode"))) {
        if (const std::optional<GameMode> mode = game_mode_from_value(*game)) {
            state.game_mode = *mode;
            restored.emplace_back("game_mode");
        }
    }
    if (const std::string* preset = text_of(snapshot_member(snapshot, "selected_preset"))) {
        if (is_preset_name(*preset)) {
            state.selected_preset = *preset;
            restored.emplace_back("selected_preset");
        }
    }
}

// Accepts only effects the state knows. This may run before the live maps are applied, because
// that step changes existing entries and adds no names.
void apply_ui_selection(AppState& state, const Json& ui_selection, RestoredNames& restored)
{
    if (const std::string* name = text_of(snapshot_member(ui_selection, "selected_haptic_effect"))) {
        if (state.haptic_effects.contains(*name)) {
            state.selected_haptic_effect = *name;
            restored.emplace_back("ui_selection.selected_haptic_effect");
        }
    }
    if (const std::string* name = text_of(snapshot_member(ui_selection, "selected_trigger_effect"))) {
        if (state.trigger_effects.contains(*name)) {
            state.selected_trigger_effect = *name;
            restored.emplace_back("ui_selection.selected_trigger_effect");
        }
    }
}

// The bounds leave out 0, which in UDP is no port a sender can aim at.
void apply_udp_port(AppState& state, const Json& snapshot, RestoredNames& restored)
{
    if (const std::optional<std::int64_t> port = snapshot_integer_in(snapshot_member(snapshot, "udp_port"), 1, 65535)) {
        state.udp_port = *port;
        restored.emplace_back("udp_port");
    }
}

// Names are reported without a prefix, unlike those from the profiles, which start with
// `game_profiles.`.
void apply_live_maps(AppState& state, const Json& snapshot, RestoredNames& restored)
{
    for (RestoredContentName& entry : apply_content_maps_snapshot(content_maps_of(state), snapshot)) {
        restored.push_back(std::move(entry.name));
    }
}

void apply_preference_sections(AppState& state, const Json& snapshot, RestoredNames& restored)
{
    apply_window_snapshot(state.window, snapshot_member(snapshot, "window"), restored);
    apply_options_snapshot(state.options, snapshot_member(snapshot, "options"), restored);
    // A legacy HUD layout is scaled by the interface scale just restored.
    apply_hud_snapshot(state.hud, snapshot_member(snapshot, "hud"), state.options.main_ui_scale, restored);
    apply_dualsense_device_snapshot(state.dualsense_device, snapshot_member(snapshot, "dualsense_device"), restored);
    apply_sound_to_haptic_snapshot(state.sound_to_haptic, snapshot_member(snapshot, "sound_to_haptic"), restored);
    apply_telemetry_snapshot(state.telemetry, snapshot_member(snapshot, "telemetry"), restored);
}

// True when anything was restored from the profiles.
bool apply_game_profiles(AppState& state, const Json& profiles, RestoredNames& restored)
{
    if (!profiles.is_object()) {
        return false;
    }
    bool any_restored = false;
    for (const auto& [game, source] : profiles.items()) {
        // A key that names no known game is skipped, and the remaining profiles are still read.
        const std::optional<GameMode> mode = game_mode_from_value(game);
        if (!mode || !source.is_object()) {
            continue;
        }
        // `try_emplace` leaves an existing profile as it is and inserts the defaults only for a
        // game without one, so the snapshot is merged into a complete profile either way.
        GameProfileState& profile = state.game_profiles.try_emplace(*mode, GameProfileState::defaults()).first->second;
        for (const std::string& name : apply_game_profile_snapshot(profile, source)) {
            // Prefixes add up on the way out: a slot's entry becomes, for example,
            // `game_profiles.{game}.presets.Soft.Rev Limit`.
            restored.push_back("game_profiles." + game + "." + name);
            any_restored = true;
        }
    }
    return any_restored;
}

void apply_preset_slots(GameProfileState& profile, const Json& presets, RestoredNames& restored)
{
    for (const auto& [slot_name, source] : presets.items()) {
        // Two conditions must hold: the name is a preset name, and this profile has a slot for it.
        // `get` may return null, hence the check below.
        PresetState* slot = is_preset_name(slot_name) ? profile.presets.get(slot_name) : nullptr;
        if (slot == nullptr) {
            continue;
        }
        for (const std::string& name : apply_preset_snapshot(*slot, source)) {
            restored.push_back("presets." + slot_name + "." + name);
        }
    }
}

// Older profiles had no slots: their maps were the selected preset.
void fill_selected_slot_from_profile_maps(GameProfileState& profile)
{
    // Dereferenced without a check, so the selected slot must exist. The caller sees to this by
    // running `ensure_game_profile_presets` first and accepting only known preset names. The
    // slot's extras and metadata are left alone.
    PresetState& slot = *profile.presets.get(profile.selected_preset);
    slot.haptic_effects = profile.haptic_effects;
    slot.haptic_advanced = profile.haptic_advanced;
    slot.trigger_effects = profile.trigger_effects;
    slot.trigger_advanced = profile.trigger_advanced;
}

}  // namespace

// Works in a fixed order: slots are ensured, then the selection, the profile's own maps, and last
// the slots' content. With `selected_preset` "Strong" and no `presets`, the maps are read into the
// profile and then passed on to the Strong slot, so selection and maps must both be settled by
// then.
std::vector<std::string> apply_game_profile_snapshot(GameProfileState& profile, const Json& source)
{
    RestoredNames restored;
    if (!source.is_object()) {
        return restored;
    }
    ensure_game_profile_presets(profile);
    if (const std::string* preset = text_of(snapshot_member(source, "selected_preset"))) {
        if (is_preset_name(*preset)) {
            profile.selected_preset = *preset;
            restored.emplace_back("selected_preset");
        }
    }
    for (RestoredContentName& entry : apply_content_maps_snapshot(content_maps_of(profile), source)) {
        restored.push_back(std::move(entry.name));
    }
    const Json& presets = snapshot_member(source, "presets");
    // An object, even an empty one, marks the newer form with slots, and the profile's maps are
    // then not passed on to a slot.
    if (presets.is_object()) {
        apply_preset_slots(profile, presets, restored);
    } else {
        fill_selected_slot_from_profile_maps(profile);
    }
    return restored;
}

std::vector<std::string> apply_app_state_snapshot(AppState& state, const Json& snapshot)
{
    RestoredNames restored;
    apply_selection(state, snapshot, restored);
    apply_ui_selection(state, snapshot_member(snapshot, "ui_selection"), restored);
    apply_udp_port(state, snapshot, restored);
    apply_live_maps(state, snapshot, restored);
    apply_preference_sections(state, snapshot, restored);
    // Decided by whether a profile restored anything, not by whether the key exists:
    // `game_profiles` holding only unknown games takes the second branch, where the live maps read
    // above are the source to go by.
    if (apply_game_profiles(state, snapshot_member(snapshot, "game_profiles"), restored)) {
        state.load_game_profile(state.game_mode);
    } else {
        state.sync_current_game_profile();
    }
    return restored;
}

}  // namespace orv
