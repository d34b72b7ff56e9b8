/*
 * Exercises two ways of treating a settings document as JSON: pulling user preset slots out of an
 * older one into an AppState, and merging preferences into a saved one without taking preset edits
 * along. The recovery tests list the dotted item names found in a document, apply the same kind of
 * document to a state, and compare the names and slot values. The merge tests pass a current and a
 * saved document to preserve_saved_preset_content() and compare the JSON it returns. Full
 * documents come from an export and are then changed by key, while the legacy and odd ones are
 * written out by hand.
 */
#include "persistence/fresh_export.h"
#include "persistence/settings_snapshot_export.h"
#include "persistence/settings_snapshot_preserve.h"
#include "persistence/user_preset_recovery.h"
#include "state/app_state.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace orv {
namespace {

using Json = nlohmann::ordered_json;
using test::fresh_export;

// Dereferences each lookup without a check, so slot and effect must exist in the state; at()
// throws for a mode without a profile.
std::int64_t slot_value(const AppState& state, GameMode mode, std::string_view slot, std::string_view effect)
{
    return state.game_profiles.at(mode).presets.get(slot)->haptic_effects.get(effect)->value;
}

// An older document: user slots edited in both games, a built-in slot too.
Json older_document()
{
    Json snapshot = fresh_export();
    snapshot["schema"] = 0;
    Json& profiles = snapshot["game_profiles"];
    profiles["horizon"]["presets"]["User 1"]["haptic_effects"]["Road Bumps"]["value"] = 2;
    // A name the state does not hold: the listing still reports it, but applying the document must
    // leave it out.
    profiles["horizon"]["presets"]["User 1"]["haptic_effects"]["Retired Effect"] = {{"value", 5}};
    profiles["horizon"]["presets"]["Base"]["haptic_effects"]["Road Bumps"]["value"] = 1;
    profiles["motorsport"]["presets"]["User 2"]["haptic_advanced"]["Attack"] = 0;
    return snapshot;
}

TEST(UserPresetRecovery, ListsEveryUserSlotEntryInFileOrder)
{
    AppState state;
    const Json snapshot = older_document();
    const std::vector<std::string> items = list_recoverable_user_preset_items(snapshot);
    // Two games with two user slots each give 4 * per_slot entries, and the added "Retired Effect"
    // is the one extra. The counts come from a default state, so the test follows when settings
    // are added.
    const std::size_t per_slot = state.haptic_effects.size() + state.haptic_advanced.size() +
                                 state.trigger_effects.size() + state.trigger_advanced.size();
    ASSERT_EQ(items.size(), 4 * per_slot + 1);
    EXPECT_EQ(items.front(), "horizon.User 1.haptic_effects.Gear Shift Bite - Core");
    // ordered_json keeps insertion order, so the added name comes right after the haptic effects
    // of the export. With 20 effects at indexes 0 to 19 it would be at index 20.
    EXPECT_EQ(items[state.haptic_effects.size()], "horizon.User 1.haptic_effects.Retired Effect");
    EXPECT_EQ(items.back(), "motorsport.User 2.trigger_advanced.Brake Force Blend");
    for (const std::string& item : items) {
        EXPECT_EQ(item.find(".Base."), std::string::npos) << item;
    }
}

TEST(UserPresetRecovery, FillsOnlyUserSlotsWithKnownNames)
{
    AppState state;
    const std::vector<std::string> restored = apply_user_preset_recovery(state, older_document());
    EXPECT_EQ(slot_value(state, GameMode::HORIZON, "User 1", "Road Bumps"), 2);
    // The document holds 1 for this built-in slot, so a 9 here shows that the edit was not taken
    // over.
    EXPECT_EQ(slot_value(state, GameMode::HORIZON, "Base", "Road Bumps"), 9);
    EXPECT_EQ(state.game_profiles.at(GameMode::MOTORSPORT).presets.get("User 2")->haptic_advanced.get("Attack")->value,
              0);
    // The returned names are the items really restored, a smaller set than the listing gives for
    // the same document.
    EXPECT_NE(std::find(restored.begin(), restored.end(), "horizon.User 1.haptic_effects.Road Bumps"), restored.end());
    EXPECT_EQ(std::find(restored.begin(), restored.end(), "horizon.User 1.haptic_effects.Retired Effect"),
              restored.end());
    // The working maps stay on the built-in slot that is selected.
    EXPECT_EQ(state.haptic_effects.get("Road Bumps")->value, 9);
}

TEST(UserPresetRecovery, ActiveUserSlotBecomesTheWorkingSettings)
{
    AppState state;
    // The user slot is selected before recovery, so the recovered value has to reach three places:
    // the slot, the profile's own map and the working map.
    state.set_preset("User 1");
    apply_user_preset_recovery(state, older_document());
    EXPECT_EQ(state.haptic_effects.get("Road Bumps")->value, 2);
    EXPECT_EQ(state.game_profiles.at(GameMode::HORIZON).selected_preset, "User 1");
    EXPECT_EQ(state.game_profiles.at(GameMode::HORIZON).haptic_effects.get("Road Bumps")->value, 2);
}

TEST(UserPresetRecovery, LegacyDocumentFillsTheSelectedUserSlotOfTheCurrentGame)
{
    // The older flat form has no game_profiles: its top-level maps belong to the slot named by
    // selected_preset. A number may be stored under "volume" instead of "value", and a section
    // that is not an object, such as "broken", gives no items.
    const Json legacy{{"selected_preset", "User 2"},
                      {"haptic_effects", {{"Road Bumps", {{"volume", 3}}}, {"Old Effect", {{"value", 1}}}}},
                      {"trigger_advanced", {{"Return Delay", 9}}},
                      {"trigger_effects", "broken"}};
    EXPECT_EQ(list_recoverable_user_preset_items(legacy),
              (std::vector<std::string>{"legacy.User 2.haptic_effects.Road Bumps",
                                        "legacy.User 2.haptic_effects.Old Effect",
                                        "legacy.User 2.trigger_advanced.Return Delay"}));
    AppState state;
    // The flat document names no game, so its values go to the game the state is in. Motorsport
    // gets the 3, and the same slot in Horizon keeps 9.
    state.set_game_mode(GameMode::MOTORSPORT);
    EXPECT_EQ(apply_user_preset_recovery(state, legacy),
              (std::vector<std::string>{"legacy.User 2.haptic_effects.Road Bumps",
                                        "legacy.User 2.trigger_advanced.Return Delay"}));
    EXPECT_EQ(slot_value(state, GameMode::MOTORSPORT, "User 2", "Road Bumps"), 3);
    EXPECT_EQ(slot_value(state, GameMode::HORIZON, "User 2", "Road Bumps"), 9);

    // With a built-in slot selected the flat document holds nothing of the user's slots, so both
    // functions return an empty list.
    const Json built_in{{"selected_preset", "Base"}, {"haptic_effects", {{"Road Bumps", {{"value", 3}}}}}};
    EXPECT_TRUE(list_recoverable_user_preset_items(built_in).empty());
    EXPECT_TRUE(apply_user_preset_recovery(state, built_in).empty());
}

TEST(UserPresetRecovery, SkipsUnknownGamesAndProfilesWithoutSlots)
{
    // Each profile tests one rule: "gt7" is no known game, "horizon" has settings but no presets,
    // and "motorsport" alone has a user slot to list.
    const Json snapshot{{"game_profiles",
                         {{"gt7", {{"presets", {{"User 1", {{"haptic_effects", {{"Road Bumps", 1}}}}}}}}},
                          {"horizon", {{"haptic_effects", {{"Road Bumps", {{"value", 1}}}}}}},
                          {"motorsport", {{"presets", {{"User 1", {{"haptic_advanced", {{"Attack", 1}}}}}}}}}}}};
    EXPECT_EQ(list_recoverable_user_preset_items(snapshot),
              (std::vector<std::string>{"motorsport.User 1.haptic_advanced.Attack"}));
}

TEST(PreserveSavedPresetContent, KeepsPreferencesButRestoresSavedPresets)
{
    AppState state;
    // Exported before the two changes below, so it plays the part of the file already on disk.
    Json saved = export_app_state(state);
    state.set_haptic_effect_value("Road Bumps", 2);  // a preset edit not to be saved
    state.options.dsx_port = 7000;  // a preference to be saved
    const Json current = export_app_state(state);

    const Json merged = preserve_saved_preset_content(current, saved);
    EXPECT_EQ(merged["options"]["dsx_port"], 7000);
    EXPECT_EQ(merged["haptic_effects"], saved["haptic_effects"]);
    EXPECT_EQ(merged["game_profiles"], saved["game_profiles"]);
    // Starting from the current document and replacing two keys makes the last comparison cover
    // the whole result, so a change to any other key would fail too.
    Json expected = current;
    expected["haptic_effects"] = saved["haptic_effects"];
    expected["game_profiles"] = saved["game_profiles"];
    EXPECT_EQ(merged, expected);
}

TEST(PreserveSavedPresetContent, FollowsTheCurrentSelectionIntoTheSavedSlots)
{
    Json saved = fresh_export();
    // The saved slot holds 4 while the state below is edited to 8, which tells the two sources
    // apart.
    saved["game_profiles"]["motorsport"]["presets"]["Soft"]["haptic_effects"]["Road Bumps"]["value"] = 4;
    AppState state;
    state.set_game_mode(GameMode::MOTORSPORT);
    state.set_preset("Soft");
    state.set_haptic_effect_value("Road Bumps", 8);
    // The selection comes from the current side and the values from the saved slot it points to.
    // The 4 therefore has to appear in the profile's map and in the top-level map.
    const Json merged = preserve_saved_preset_content(export_app_state(state), saved);
    EXPECT_EQ(merged["game_profiles"]["motorsport"]["selected_preset"], "Soft");
    EXPECT_EQ(merged["game_profiles"]["motorsport"]["haptic_effects"]["Road Bumps"]["value"], 4);
    EXPECT_EQ(merged["haptic_effects"]["Road Bumps"]["value"], 4);
    EXPECT_EQ(merged["selected_preset"], "Soft");
}

TEST(PreserveSavedPresetContent, WithoutProfilesOnBothSidesNothingChanges)
{
    const Json current = fresh_export();
    Json saved = current;
    // The emptied haptic_effects must not be copied either: without saved profiles the current
    // document comes back whole.
    saved.erase("game_profiles");
    saved["haptic_effects"] = Json::object();
    EXPECT_EQ(preserve_saved_preset_content(current, saved), current);
    Json legacy_current = current;
    // Profiles of the wrong type count as absent, and a document that is not an object is returned
    // as it came.
    legacy_current["game_profiles"] = "broken";
    EXPECT_EQ(preserve_saved_preset_content(legacy_current, current), legacy_current);
    EXPECT_EQ(preserve_saved_preset_content(Json::array(), current), Json::array());
}

TEST(PreserveSavedPresetContent, UnknownCurrentGameFallsBackToSavedTopLevelMaps)
{
    Json current = fresh_export();
    // No saved profile matches this game, so the top-level maps are taken from the saved document
    // directly: Attack becomes 9. A saved section that is not an object is passed over, and the
    // current one stays.
    current["game_mode"] = "gt7";
    current["haptic_advanced"]["Attack"] = 1;
    Json saved = fresh_export();
    saved["haptic_advanced"]["Attack"] = 9;
    saved["trigger_effects"] = "broken";
    const Json merged = preserve_saved_preset_content(current, saved);
    EXPECT_EQ(merged["haptic_advanced"]["Attack"], 9);
    EXPECT_EQ(merged["trigger_effects"], current["trigger_effects"]);
}

}  // namespace
}  // namespace orv
