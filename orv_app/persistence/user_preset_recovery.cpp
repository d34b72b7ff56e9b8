/*
 * Lists the user preset entries held in a snapshot, or copies them into the application state.
 * Both public functions branch alike: when "game_profiles" is an object they visit each recognised
 * game and each user slot name, otherwise they treat the whole document as the content of one
 * slot, named by its "selected_preset". Listing only reads the snapshot. Applying fills the slots
 * first and then reloads the active one, so that the working settings follow.
 */
#include "persistence/user_preset_recovery.h"

#include "persistence/preset_snapshot.h"
#include "persistence/settings_snapshot_schema.h"
#include "state/app_state.h"

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view LEGACY_ITEM_PREFIX = "legacy";

std::string item_text(std::string_view owner, std::string_view slot, std::string_view map, std::string_view name)
{
    // The parts are joined without escaping, so a name that itself contains a dot cannot be split
    // back reliably. Owner "legacy", slot "S", map "m" and name "x" give "legacy.S.m.x".
    return std::string(owner) + "." + std::string(slot) + "." + std::string(map) + "." + std::string(name);
}

void list_slot_items(std::string_view owner, std::string_view slot, const Json& source,
                     std::vector<std::string>& items)
{
    for (const std::string_view key : PRESET_CONTENT_KEYS) {
        const Json& map = snapshot_member(source, key);
        // Anything but an object adds no items, and the remaining keys are still visited.
        if (!map.is_object()) {
            continue;
        }
        for (const auto& entry : map.items()) {
            items.push_back(item_text(owner, slot, key, entry.key()));
        }
    }
}

// The user slot a document without game profiles was saved with; empty when
// its selection is a built-in slot.
std::string legacy_user_slot(const Json& snapshot)
{
    const Json& selected = snapshot_member(snapshot, "selected_preset");
    // The type test has to come first, because get_ref throws when the value is not a string.
    if (selected.is_string() && is_user_preset_name(selected.get_ref<const std::string&>())) {
        return selected.get<std::string>();
    }
    return {};
}

// The game profiles of the document whose slots can be read, in file order.
std::vector<std::pair<GameMode, const Json*>> profiles_with_presets(const Json& profiles)
{
    // Holds pointers into the JSON rather than copies, so the document must outlive the result.
    std::vector<std::pair<GameMode, const Json*>> result;
    if (!profiles.is_object()) {
        return result;
    }
    for (const auto& [game, profile] : profiles.items()) {
        const std::optional<GameMode> mode = game_mode_from_value(game);
        const Json& presets = snapshot_member(profile, "presets");
        // A game name that maps to no mode is passed over, as is a profile whose presets are not
        // an object; neither stops the recovery of the others.
        if (mode && presets.is_object()) {
            result.emplace_back(*mode, &presets);
        }
    }
    return result;
}

void recover_slot(PresetState& slot, std::string_view owner, std::string_view slot_name, const Json& source,
                  std::vector<std::string>& restored)
{
    // Only the names reported back as applied are recorded, so this list can be shorter than what
    // list_slot_items finds in the same source.
    for (const RestoredContentName& entry : apply_content_maps_snapshot(content_maps_of(slot), source)) {
        restored.push_back(item_text(owner, slot_name, entry.map_key, entry.name));
    }
}

GameProfileState& profile_with_slots(AppState& state, GameMode mode)
{
    // An existing profile is kept as it is; the defaults go in only when the mode has no entry
    // yet.
    GameProfileState& profile = state.game_profiles.try_emplace(mode, GameProfileState::defaults()).first->second;
    // Must run before a slot is looked up, since the callers dereference the result of presets.get
    // without a check.
    ensure_game_profile_presets(profile);
    return profile;
}

// A recovered user slot that is active must also become the working settings.
void reload_selected_user_slot(AppState& state)
{
    if (!is_user_preset_name(state.selected_preset)) {
        return;
    }
    // The profile's selection is aligned first because load_game_profile is given only the mode,
    // not the slot.
    profile_with_slots(state, state.game_mode).selected_preset = state.selected_preset;
    state.load_game_profile(state.game_mode);
}

}  // namespace

std::vector<std::string> list_recoverable_user_preset_items(const Json& snapshot)
{
    std::vector<std::string> items;
    const Json& profiles = snapshot_member(snapshot, "game_profiles");
    if (!profiles.is_object()) {
        const std::string slot = legacy_user_slot(snapshot);
        if (!slot.empty()) {
            list_slot_items(LEGACY_ITEM_PREFIX, slot, snapshot, items);
        }
        return items;
    }
    for (const auto& [mode, presets] : profiles_with_presets(profiles)) {
        // Only user slot names are looked up, so built-in slots present in the document are
        // neither listed nor, in the matching loop below, applied.
        for (const std::string_view slot : USER_PRESET_NAMES) {
            list_slot_items(game_mode_value(mode), slot, snapshot_member(*presets, slot), items);
        }
    }
    return items;
}

std::vector<std::string> apply_user_preset_recovery(AppState& state, const Json& snapshot)
{
    std::vector<std::string> restored;
    const Json& profiles = snapshot_member(snapshot, "game_profiles");
    if (!profiles.is_object()) {
        const std::string slot = legacy_user_slot(snapshot);
        if (!slot.empty()) {
            // A document without profiles does not say which game it belongs to, so its entries go
            // to the game currently set in the state.
            PresetState& target = *profile_with_slots(state, state.game_mode).presets.get(slot);
            recover_slot(target, LEGACY_ITEM_PREFIX, slot, snapshot, restored);
        }
    } else {
        for (const auto& [mode, presets] : profiles_with_presets(profiles)) {
            GameProfileState& profile = profile_with_slots(state, mode);
            for (const std::string_view slot : USER_PRESET_NAMES) {
                recover_slot(*profile.presets.get(slot), game_mode_value(mode), slot, snapshot_member(*presets, slot),
                             restored);
            }
        }
    }
    // Has to follow the copying; run earlier, it would load the slot's content from before the
    // recovery.
    reload_selected_user_slot(state);
    return restored;
}

}  // namespace orv
