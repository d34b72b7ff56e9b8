/*
 * Merges two snapshots so that preset content comes from the saved one and the rest from the
 * current one. The profiles are merged first, because the top-level maps are then taken from the
 * merged profile of the current game.
 */
#include "persistence/settings_snapshot_preserve.h"

#include "persistence/settings_snapshot_schema.h"

#include <string>

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

// Copies each of the four content maps of `source` that is an object over
// the same key of `target`.
void copy_content_maps(Json& target, const Json& source)
{
    for (const std::string_view key : PRESET_CONTENT_KEYS) {
        const Json& map = snapshot_member(source, key);
        if (map.is_object()) {
            target[std::string(key)] = map;
        }
    }
}

void restore_saved_profile(Json& profile, const Json& saved_profile)
{
    const Json& saved_presets = snapshot_member(saved_profile, "presets");
    if (saved_presets.is_object()) {
        profile["presets"] = saved_presets;
    }
    const Json& selected = snapshot_member(profile, "selected_preset");
    // The selection is the current one, the content is saved: with "User 2" selected now, the maps
    // come from the saved "User 2" slot. If that slot was not saved, the saved profile's own maps
    // are used.
    const Json& saved_slot =
        selected.is_string() ? snapshot_member(saved_presets, selected.get<std::string>()) : Json::object();
    copy_content_maps(profile, saved_slot.is_object() ? saved_slot : saved_profile);
}

}  // namespace

Json preserve_saved_preset_content(const Json& current, const Json& saved)
{
    Json merged = current;
    const Json& saved_profiles = snapshot_member(saved, "game_profiles");
    if (!merged.is_object() || !snapshot_member(merged, "game_profiles").is_object() || !saved_profiles.is_object()) {
        return merged;
    }
    // This reference points into merged, so merged must not gain a key while it is in use.
    Json& profiles = merged["game_profiles"];
    for (auto& [game, profile] : profiles.items()) {
        const Json& saved_profile = snapshot_member(saved_profiles, game);
        if (profile.is_object() && saved_profile.is_object()) {
            restore_saved_profile(profile, saved_profile);
        }
    }
    const Json& game_mode = snapshot_member(merged, "game_mode");
    const Json& current_profile =
        game_mode.is_string() ? snapshot_member(profiles, game_mode.get<std::string>()) : Json::object();
    if (current_profile.is_object()) {
        const Json profile_copy = current_profile;
        copy_content_maps(merged, profile_copy);
    } else {
        // The current mode has no usable profile, so the saved top-level maps are the nearest
        // source.
        copy_content_maps(merged, saved);
    }
    return merged;
}

}  // namespace orv
