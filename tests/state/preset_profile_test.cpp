/*
 * Checks that AppState keeps its copies of the effect settings in step: the working maps that
 * edits change, the current game's profile, and the preset slot selected in that profile. The
 * tests start from a default AppState, run operations such as set_preset, set_game_mode or
 * sync_current_game_profile, and compare maps, footer texts and unsaved flags afterwards. A second
 * store of original slots per game must stay as it was through edits, because restoring reads from
 * it. Some tests write straight into a slot or profile first, so that a value can reach the
 * working maps only by way of the operation under test.
 */
#include "state/app_state.h"
#include "state/state_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

// Refers into the state's own maps rather than to a copy, so the result shows later edits and is
// valid only while that slot exists. The lookup is dereferenced directly, so the name must be a
// slot that is present.
const PresetState& slot_of(const AppState& state, GameMode mode, std::string_view name)
{
    return *state.game_profiles.at(mode).presets.get(name);
}

// The effect must be in the map, because the lookup result is dereferenced directly.
bool enabled_in(const EffectSettingsMap& effects, std::string_view name)
{
    return effects.get(name)->enabled;
}

// The working maps must equal the current game's selected slot after every
// preset or game operation. A loaded slot keeps its brake effects as stored
// (so that a restored slot still equals its original) while the working and
// profile maps are normalised, so slot trigger effects are left out here.
void expect_working_maps_in_step(const AppState& state)
{
    // Follows the state's own game mode, so the same call works before and after a game switch.
    const GameProfileState& profile = state.game_profiles.at(state.game_mode);
    // The slot is found through the working selection. The next check ties that name to the
    // profile's selection, so both lead to the same slot.
    const PresetState& slot = *profile.presets.get(state.selected_preset);
    EXPECT_EQ(profile.selected_preset, state.selected_preset);
    EXPECT_EQ(slot.haptic_effects, state.haptic_effects);
    EXPECT_EQ(slot.haptic_advanced, state.haptic_advanced);
    EXPECT_EQ(slot.trigger_advanced, state.trigger_advanced);
    EXPECT_EQ(profile.haptic_effects, state.haptic_effects);
    EXPECT_EQ(profile.trigger_effects, state.trigger_effects);
    EXPECT_EQ(profile.trigger_advanced, state.trigger_advanced);
}

TEST(PresetProfiles, FreshStateHasSixSlotsPerGameAndNormalisesOnlyTheSelectedSlot)
{
    const AppState state;
    for (const GameMode mode : {GameMode::HORIZON, GameMode::MOTORSPORT}) {
        const GameProfileState& profile = state.game_profiles.at(mode);
        // Compares key lists rather than sets, so the slots must also come in the order of
        // PRESET_NAMES.
        EXPECT_EQ(profile.presets.keys(), std::vector<std::string>(PRESET_NAMES.begin(), PRESET_NAMES.end()));
        EXPECT_EQ(profile.original_presets.keys(), profile.presets.keys());
        EXPECT_EQ(profile.selected_preset, "Base");
    }
    // Base is the selected slot, so of these three brake effects only the predictive one stays
    // enabled. Soft has not been selected and still has the other two enabled.
    const PresetState& base = slot_of(state, GameMode::HORIZON, "Base");
    EXPECT_FALSE(enabled_in(base.trigger_effects, "Brake Pressure"));
    EXPECT_FALSE(enabled_in(base.trigger_effects, "Brake Resistance"));
    EXPECT_TRUE(enabled_in(base.trigger_effects, "Brake Resistance - Predictive"));
    const PresetState& soft = slot_of(state, GameMode::HORIZON, "Soft");
    EXPECT_TRUE(enabled_in(soft.trigger_effects, "Brake Pressure"));
    EXPECT_TRUE(enabled_in(soft.trigger_effects, "Brake Resistance"));
    EXPECT_FALSE(state.unsaved_changes);
    EXPECT_FALSE(state.preset_unsaved_changes);
    expect_working_maps_in_step(state);
}

// The details map is nested inside an effect, so copying between working maps and slots has to
// reach that depth. The value 4 is synced into Base and 9 is then written to the working map
// alone; Base must still read 4.
TEST(PresetProfiles, SlotsAndWorkingMapsShareNoDetailsMap)
{
    AppState state;
    state.haptic_effects.get("Road Bumps")->details.insert_or_assign("volume", std::int64_t{4});
    state.sync_current_game_profile();
    // No sync follows this write, so a 9 in the slot could only come from a shared map.
    state.haptic_effects.get("Road Bumps")->details.insert_or_assign("volume", std::int64_t{9});

    const PresetState& base = slot_of(state, GameMode::HORIZON, "Base");
    EXPECT_EQ(*base.haptic_effects.get("Road Bumps")->details.get("volume"), DetailValue{std::int64_t{4}});
    // Neither an unselected slot nor the original store may receive the edit, so their details
    // stay empty.
    EXPECT_TRUE(slot_of(state, GameMode::HORIZON, "Soft").haptic_effects.get("Road Bumps")->details.empty());
    EXPECT_TRUE(state.game_profiles.at(GameMode::HORIZON).original_presets.get("Base")->haptic_effects.get(
        "Road Bumps")->details.empty());
}

TEST(PresetProfiles, SelectingTheCurrentGameOnlyWritesTheFooter)
{
    AppState state;
    // A copy of both games' profiles, so the comparison at the end catches a change in any slot,
    // not just the current one.
    const auto profiles_before = state.game_profiles;
    state.set_game_mode(GameMode::HORIZON);
    EXPECT_EQ(state.footer.message, "Forza Horizon is already selected.");
    EXPECT_EQ(state.footer.details, "Game-specific settings profile is already active.");
    EXPECT_FALSE(state.unsaved_changes);
    EXPECT_EQ(state.game_profiles, profiles_before);
}

TEST(PresetProfiles, SwitchingGamesKeepsEachGamesSlotsAndRecentEdits)
{
    AppState state;
    state.set_preset("Strong");
    state.set_haptic_effect_value("Road Bumps", 3);
    // Taken after the edit, so it holds the Strong values with Road Bumps at 3, which must come
    // back when the game is selected again.
    const EffectSettingsMap horizon_haptics = state.haptic_effects;

    // The switch has to leave the Horizon edit in its slot before the working maps are replaced,
    // or the 3 would be lost.
    state.set_game_mode(GameMode::MOTORSPORT);
    EXPECT_EQ(state.footer.message, "Forza Motorsport selected.");
    EXPECT_EQ(state.footer.details, "Game-specific preset, haptic, and trigger settings profile loaded.");
    EXPECT_EQ(state.selected_preset, "Base");
    // Motorsport's Base still has its starting 9, so the Horizon edit did not cross over.
    EXPECT_EQ(state.haptic_effects.get("Road Bumps")->value, 9);
    state.set_haptic_effect_value("Road Bumps", 1);
    expect_working_maps_in_step(state);

    state.set_game_mode(GameMode::HORIZON);
    // Each game remembers its own selection, so returning brings back Strong rather than Base.
    EXPECT_EQ(state.selected_preset, "Strong");
    EXPECT_EQ(state.haptic_effects, horizon_haptics);
    // Three slots now differ: Horizon Strong has 3, Motorsport Base has 1 and Horizon Base keeps
    // 9.
    EXPECT_EQ(slot_of(state, GameMode::MOTORSPORT, "Base").haptic_effects.get("Road Bumps")->value, 1);
    EXPECT_EQ(slot_of(state, GameMode::HORIZON, "Base").haptic_effects.get("Road Bumps")->value, 9);
    EXPECT_TRUE(state.unsaved_changes);
    expect_working_maps_in_step(state);
}

TEST(PresetProfiles, SetPresetLoadsTheSlotAndReloadsTheSameSlot)
{
    AppState state;
    // Written to the slot behind the working maps' back, so the 2 seen later proves that the slot
    // was loaded.
    state.game_profiles.at(GameMode::HORIZON).presets.get("Soft")->haptic_effects.get("Impacts")->value = 2;

    // An empty result means success; a refusal returns its message.
    EXPECT_FALSE(state.set_preset("Soft").has_value());
    EXPECT_EQ(state.selected_preset, "Soft");
    EXPECT_EQ(state.haptic_effects.get("Impacts")->value, 2);
    EXPECT_EQ(state.footer.message, "Preset selected: Soft");
    EXPECT_EQ(state.footer.details, "Forza Horizon preset slot loaded.");
    // The loaded slot held both brake effects enabled; loading normalises.
    EXPECT_FALSE(enabled_in(state.trigger_effects, "Brake Pressure"));
    expect_working_maps_in_step(state);

    // Clears the flags, so what follows is due to the second set_preset alone. Selecting a preset,
    // even the same one, leaves settings to save, but it does not count as an edit of the preset.
    state.mark_settings_saved();
    EXPECT_FALSE(state.set_preset("Soft").has_value());
    EXPECT_TRUE(state.unsaved_changes);
    EXPECT_FALSE(state.preset_unsaved_changes);
}

TEST(PresetProfiles, UnknownPresetNamesAreRefusedWithoutChange)
{
    AppState state;
    // Moves the state away from its defaults, so a refused call that reset or reloaded anything
    // would show up.
    state.set_haptic_effect_value("Road Bumps", 2);
    state.mark_settings_saved();
    const auto profiles_before = state.game_profiles;
    const FooterStatus footer_before = state.footer;

    EXPECT_EQ(state.set_preset("Extreme"), std::optional<std::string>("Unknown preset: Extreme"));
    // Names are matched with their case, so "base" is refused although "Base" exists.
    EXPECT_EQ(state.load_preset_values_into_current("base"), std::optional<std::string>("Unknown preset: base"));
    EXPECT_EQ(state.game_profiles, profiles_before);
    // The refusal is reported through the return value and leaves the footer alone.
    EXPECT_EQ(state.footer, footer_before);
    EXPECT_EQ(state.selected_preset, "Base");
    EXPECT_FALSE(state.unsaved_changes);
}

TEST(PresetProfiles, LoadingValuesFromAnotherSlotCopiesExtrasAndMetadata)
{
    AppState state;
    // Stays bound to the source slot for the whole test, so the later checks also read its current
    // contents.
    PresetState& user1 = *state.game_profiles.at(GameMode::HORIZON).presets.get("User 1");
    user1.haptic_effects.get("Rev Limit")->enabled = true;
    user1.extra_haptic_effects.insert_or_assign("Future Effect", KeptJson{R"({"value":5})"});
    user1.metadata = KeptJson{R"({"source":"built-in"})"};

    // The argument names the source and the current selection is the target, so User 1 is copied
    // over Base and Base stays selected.
    EXPECT_FALSE(state.load_preset_values_into_current("User 1").has_value());
    EXPECT_EQ(state.footer.message, "Preset values loaded: User 1 -> Base");
    EXPECT_EQ(state.footer.details, "Forza Horizon current preset was overwritten with selected preset values.");
    EXPECT_TRUE(state.preset_unsaved_changes);
    EXPECT_TRUE(enabled_in(state.haptic_effects, "Rev Limit"));
    const PresetState& base = slot_of(state, GameMode::HORIZON, "Base");
    EXPECT_EQ(base.metadata, user1.metadata);
    EXPECT_EQ(base.extra_haptic_effects, user1.extra_haptic_effects);

    // Later edits of the current slot keep the copied extras but leave the source alone.
    state.set_haptic_effect_value("Rev Limit", 1);
    EXPECT_EQ(slot_of(state, GameMode::HORIZON, "Base").metadata, user1.metadata);
    // Had the load shared data instead of copying it, the edit to 1 would show here in place of
    // the starting 5.
    EXPECT_EQ(user1.haptic_effects.get("Rev Limit")->value, 5);
    expect_working_maps_in_step(state);
}

TEST(PresetProfiles, LoadingValuesFromTheCurrentSlotOnlyWritesTheFooter)
{
    AppState state;
    const auto profiles_before = state.game_profiles;
    // Source and target being the same slot counts as success, unlike an unknown name, and marks
    // nothing as unsaved.
    EXPECT_FALSE(state.load_preset_values_into_current("Base").has_value());
    EXPECT_EQ(state.footer.message, "Base is already the active preset.");
    EXPECT_EQ(state.footer.details, "Load source is the same as the current preset.");
    EXPECT_FALSE(state.unsaved_changes);
    EXPECT_EQ(state.game_profiles, profiles_before);
}

TEST(PresetProfiles, RestoringOriginalsUndoesEditsAndNeverChangesTheOriginalStore)
{
    AppState state;
    PresetState& original = *state.game_profiles.at(GameMode::HORIZON).original_presets.get("Base");
    // Gives the original a value and metadata that the slot lacks, so a restore can be told from a
    // return to defaults.
    original.haptic_effects.get("Tire Limit Load")->value = 4;
    original.metadata = KeptJson{R"({"file":"base.json"})"};
    // A copy is needed because the reference follows the live store and would match itself after
    // any change.
    const PresetState original_before = original;

    state.set_haptic_effect_value("Tire Limit Load", 1);
    state.toggle_trigger_effect("Kerb Wave");
    EXPECT_EQ(state.game_profiles.at(GameMode::HORIZON).original_presets.get("Base")->haptic_effects,
              original_before.haptic_effects);

    state.restore_current_preset_original_settings();
    EXPECT_EQ(state.footer.message, "Original settings restored: Base");
    EXPECT_EQ(state.footer.details, "Forza Horizon preset slot restored from the built-in original preset store.");
    // Whole-slot equality also covers metadata and the brake effects as stored, so the restored
    // slot must not be normalised.
    EXPECT_EQ(slot_of(state, GameMode::HORIZON, "Base"), original_before);
    EXPECT_EQ(*state.game_profiles.at(GameMode::HORIZON).original_presets.get("Base"), original_before);
    EXPECT_EQ(state.haptic_effects.get("Tire Limit Load")->value, 4);
    EXPECT_TRUE(enabled_in(state.trigger_effects, "Kerb Wave"));
    // Restoring changes the slot, so it leaves the preset unsaved like any other edit.
    EXPECT_TRUE(state.preset_unsaved_changes);
}

TEST(PresetProfiles, SyncKeepsTheSlotsExtrasAndRepairsAnUnknownSelection)
{
    AppState state;
    // The entry is added to the slot only, so a sync that rebuilt the slot from the working maps
    // without carrying extras over would drop it.
    state.game_profiles.at(GameMode::HORIZON).presets.get("Base")->extra_trigger_effects.insert_or_assign(
        "Old Effect", KeptJson{R"({"a":1})"});
    // No slot has this name, so sync must fall back to Base before it can write the working maps
    // anywhere.
    state.selected_preset = "Missing";
    state.sync_current_game_profile();
    EXPECT_EQ(state.selected_preset, "Base");
    EXPECT_TRUE(slot_of(state, GameMode::HORIZON, "Base").extra_trigger_effects.contains("Old Effect"));
}

TEST(PresetProfiles, LoadRepairsIncompleteProfilesAndStaleSelections)
{
    AppState state;
    // Damages the profile in four ways: a missing slot, an empty original store, a selection that
    // no slot matches, and a slot with an empty effect map. One load must cope with all of them.
    GameProfileState& motorsport = state.game_profiles.at(GameMode::MOTORSPORT);
    motorsport.presets.erase("Strong");
    motorsport.original_presets.clear();
    motorsport.selected_preset = "Nonsense";
    motorsport.presets.get("Base")->haptic_effects = {};
    state.selected_haptic_effect = "Impacts";

    state.load_game_profile(GameMode::MOTORSPORT);
    // load_game_profile fills the working maps but leaves the game mode as it was; changing the
    // mode is left to set_game_mode.
    EXPECT_EQ(state.game_mode, GameMode::HORIZON);
    EXPECT_EQ(state.selected_preset, "Base");
    // The reference taken before the load sees the repair, so the profile was completed in place.
    EXPECT_EQ(motorsport.presets.size(), PRESET_NAMES.size());
    EXPECT_EQ(motorsport.original_presets.size(), PRESET_NAMES.size());
    // The effect selections are reset by the load, so "Impacts" does not carry over.
    EXPECT_EQ(state.selected_haptic_effect, "");
    EXPECT_EQ(state.selected_trigger_effect, "Brake Resistance - Predictive");
}

TEST(PresetProfiles, MissingGameProfileIsCreatedOnSwitch)
{
    AppState state;
    state.game_profiles.erase(GameMode::MOTORSPORT);
    state.set_game_mode(GameMode::MOTORSPORT);
    // Stops the test here if no profile was created, since the next line looks it up.
    ASSERT_TRUE(state.game_profiles.contains(GameMode::MOTORSPORT));
    EXPECT_EQ(state.game_profiles.at(GameMode::MOTORSPORT).presets.size(), PRESET_NAMES.size());
    expect_working_maps_in_step(state);
}

}  // namespace
}  // namespace orv
