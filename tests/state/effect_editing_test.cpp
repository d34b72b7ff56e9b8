/*
 * Edits haptic and trigger effects through AppState and follows each edit to the places it must
 * reach: the live effect, its details map, the footer, the dirty flags and the selected preset
 * slot. An effect's value and switch can exist twice, as fields and as "volume" and "enabled"
 * details, and an edit has to carry the change to both. The edit tables start from a synced and
 * saved state, so a raised flag or a changed slot can only come from the edit under test. Further
 * tables cover the rule that at most one brake effect is on and which kind of save clears which
 * flag.
 */
#include "state/app_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orv {
namespace {

// The effect must exist, because the first lookup is dereferenced at once. The result points into
// `state`, so use it before the details map is changed again.
const DetailValue* trigger_detail(const AppState& state, std::string_view effect, std::string_view key)
{
    return state.trigger_effects.get(effect)->details.get(key);
}

// A state with a `volume` and an `enabled` detail on the effects under test,
// synced so that the slot holds them too, and with clean dirty flags.
AppState state_with_details()
{
    AppState state;
    // Assigning the whole map drops any earlier details, so the entries are known exactly.
    // "Impacts" is not in the list, and the cases about missing details rely on that.
    for (const char* effect : {"Road Bumps", "Rev Limit"}) {
        state.haptic_effects.get(effect)->details = {{"volume", std::int64_t{5}}, {"enabled", true}};
    }
    for (const char* effect : {"Brake Pressure", "Brake Resistance - Predictive", "Kerb Wave"}) {
        state.trigger_effects.get(effect)->details = {{"volume", std::int64_t{5}}, {"enabled", true}};
    }
    // The details above were written past the setters, so the slot learns of them only through
    // this sync. Marking as saved comes last, so that no flag raised on the way is left over.
    state.sync_current_game_profile();
    state.mark_settings_saved();
    return state;
}

// `check` looks only at what is special to its row; footer, flags and slot are compared for every
// row in the loop.
struct EditCase {
    std::string label;
    std::function<void(AppState&)> edit;
    std::function<void(const AppState&)> check;
    std::string message;
    std::string details;
};

// The footer tells two kinds of edit apart: the first text follows a change of a value or switch,
// the second a change of a single detail entry.
constexpr const char* PRESET_TEXT = "Stored in the current preset. Use SAVE to persist this change.";
constexpr const char* DETAIL_TEXT = "Stored in the current preset detail payload. Use SAVE to persist this change.";

TEST(EffectEditing, EditsChangeTheSettingWriteTheFooterAndMarkThePresetUnsaved)
{
    const std::vector<EditCase> cases = {
        {"haptic value clamps and mirrors volume",
         [](AppState& s) { s.set_haptic_effect_value("Rev Limit", 14); },
         [](const AppState& s) {
             // 14 is clamped to 10, and the clamped number, not the one passed in, goes into both
             // the field and the detail. Editing an effect also selects it.
             EXPECT_EQ(s.haptic_effects.get("Rev Limit")->value, 10);
             EXPECT_EQ(*s.haptic_effects.get("Rev Limit")->details.get("volume"), DetailValue{std::int64_t{10}});
             EXPECT_EQ(s.selected_haptic_effect, "Rev Limit");
         },
         "Haptic effect value updated: Rev Limit = 10", PRESET_TEXT},
        {"haptic value without volume detail truncates",
         [](AppState& s) { s.set_haptic_effect_value("Impacts", -3.5); },
         [](const AppState& s) {
             // -3.5 is clamped to 0. Mirroring updates an existing volume detail but must not
             // create one.
             EXPECT_EQ(s.haptic_effects.get("Impacts")->value, 0);
             EXPECT_FALSE(s.haptic_effects.get("Impacts")->details.contains("volume"));
         },
         "Haptic effect value updated: Impacts = 0", PRESET_TEXT},
        {"haptic toggle mirrors the enabled detail",
         [](AppState& s) { s.toggle_haptic_effect("Road Bumps"); },
         [](const AppState& s) {
             EXPECT_FALSE(s.haptic_effects.get("Road Bumps")->enabled);
             EXPECT_EQ(*s.haptic_effects.get("Road Bumps")->details.get("enabled"), DetailValue{false});
         },
         "Haptic effect toggled: Road Bumps OFF", PRESET_TEXT},
        {"haptic toggle without enabled detail adds none",
         [](AppState& s) { s.toggle_haptic_effect("Rev Limit"); s.toggle_haptic_effect("Impacts"); },
         [](const AppState& s) { EXPECT_FALSE(s.haptic_effects.get("Impacts")->details.contains("enabled")); },
         "Haptic effect toggled: Impacts OFF", PRESET_TEXT},
        {"haptic detail volume sets the clamped value and the truncated detail",
         [](AppState& s) { s.set_haptic_detail_value("volume", 12.5); },
         [](const AppState& s) {
             // Field and detail part ways here: the value is held to 10, while the detail keeps
             // 12, cut to a whole number but not clamped. The footer shows the 12.5 that was
             // passed in. The setter takes no effect name and works on the selected effect, by
             // default Road Bumps.
             EXPECT_EQ(s.haptic_effects.get("Road Bumps")->value, 10);
             EXPECT_EQ(*s.haptic_effects.get("Road Bumps")->details.get("volume"), DetailValue{std::int64_t{12}});
         },
         "Haptic detail updated: Road Bumps / volume = 12.5", DETAIL_TEXT},
        {"haptic detail of another key leaves the value",
         [](AppState& s) { s.set_haptic_detail_value("low_hz", 33); },
         [](const AppState& s) {
             // 9 is the default value of Road Bumps. It stays although the fixture state holds a
             // volume detail of 5: only an edit of "volume" reaches the field, not a sync or an
             // edit of another key.
             EXPECT_EQ(s.haptic_effects.get("Road Bumps")->value, 9);
             EXPECT_EQ(*s.haptic_effects.get("Road Bumps")->details.get("low_hz"), DetailValue{std::int64_t{33}});
         },
         "Haptic detail updated: Road Bumps / low_hz = 33", DETAIL_TEXT},
        {"haptic advanced clamps",
         [](AppState& s) { s.set_haptic_advanced_value("Attack", 11); },
         [](const AppState& s) { EXPECT_EQ(s.haptic_advanced.get("Attack")->value, 10); },
         "Haptic advanced value updated: Attack = 10", PRESET_TEXT},
        {"trigger advanced clamps",
         [](AppState& s) { s.set_trigger_advanced_value("Return Delay", -1); },
         [](const AppState& s) { EXPECT_EQ(s.trigger_advanced.get("Return Delay")->value, 0); },
         "Trigger advanced value updated: Return Delay = 0", PRESET_TEXT},
        {"enabling a brake effect disables the other brake effect",
         [](AppState& s) {
             // The predictive brake effect is on by default, so switching this one on creates the
             // conflict.
             s.toggle_trigger_effect("Brake Pressure");
         },
         [](const AppState& s) {
             EXPECT_TRUE(s.trigger_effects.get("Brake Pressure")->enabled);
             EXPECT_FALSE(s.trigger_effects.get("Brake Resistance - Predictive")->enabled);
             // The effect switched off as a consequence needs its detail updated too, or field and
             // detail would disagree.
             EXPECT_EQ(*trigger_detail(s, "Brake Resistance - Predictive", "enabled"), DetailValue{false});
             EXPECT_FALSE(s.trigger_effects.get("Brake Resistance")->enabled);
             EXPECT_EQ(s.selected_trigger_effect, "Brake Pressure");
         },
         "Trigger effect toggled: Brake Pressure ON", PRESET_TEXT},
        {"disabling a brake effect never enables another",
         [](AppState& s) { s.toggle_trigger_effect("Brake Resistance - Predictive"); },
         [](const AppState& s) {
             // Exclusivity only ever switches effects off, so all three brake effects being off is
             // a valid state.
             EXPECT_FALSE(s.trigger_effects.get("Brake Pressure")->enabled);
             EXPECT_FALSE(s.trigger_effects.get("Brake Resistance")->enabled);
             EXPECT_FALSE(s.trigger_effects.get("Brake Resistance - Predictive")->enabled);
         },
         "Trigger effect toggled: Brake Resistance - Predictive OFF", PRESET_TEXT},
    };
    for (const EditCase& test_case : cases) {
        SCOPED_TRACE(test_case.label);
        AppState state = state_with_details();
        test_case.edit(state);
        test_case.check(state);
        EXPECT_EQ(state.footer.message, test_case.message);
        EXPECT_EQ(state.footer.details, test_case.details);
        EXPECT_TRUE(state.unsaved_changes);
        EXPECT_TRUE(state.preset_unsaved_changes);
        // Every edit reaches the selected slot at once.
        const PresetState& slot = *state.game_profiles.at(GameMode::HORIZON).presets.get("Base");
        // Whole maps are compared, so a mirrored detail or a brake effect switched off along the
        // way has to reach the slot as well.
        EXPECT_EQ(slot.haptic_effects, state.haptic_effects);
        EXPECT_EQ(slot.haptic_advanced, state.haptic_advanced);
        EXPECT_EQ(slot.trigger_effects, state.trigger_effects);
        EXPECT_EQ(slot.trigger_advanced, state.trigger_advanced);
    }
}

struct TriggerDetailCase {
    std::string effect;
    std::string key;
    DetailValue value;
    // All the keys one edit is expected to create; `stored` must be found under each. It can
    // differ from `value` in kind as well as in number.
    std::vector<std::string> written_keys;
    DetailValue stored;
    std::string stored_text;
};

TEST(EffectEditing, TriggerDetailValuesAreStoredByKindAndMirroredForKerbWave)
{
    // Numbers under the two slip threshold keys keep one decimal and stay within 0.1 to 5.0: 2.74
    // gives 2.7, the integer 9 gives 5.0 and 0.0 gives 0.1. Under the other keys they are cut
    // toward zero without a lower limit, so 3.9 gives 3 and -3.9 gives -3. Booleans and texts are
    // stored unchanged, even under a threshold key.
    const std::vector<TriggerDetailCase> cases = {
        {"Brake Pressure", "slip_threshold", 2.74, {"slip_threshold"}, 2.7, "2.7"},
        {"Brake Pressure", "slip_end_threshold", std::int64_t{9}, {"slip_end_threshold"}, 5.0, "5.0"},
        {"Brake Pressure", "slip_threshold", 0.0, {"slip_threshold"}, 0.1, "0.1"},
        {"Brake Pressure", "start_percent", 3.9, {"start_percent"}, std::int64_t{3}, "3"},
        {"Brake Pressure", "start_percent", -3.9, {"start_percent"}, std::int64_t{-3}, "-3"},
        {"Brake Pressure", "abs_enabled", true, {"abs_enabled"}, true, "True"},
        {"Brake Pressure", "slip_threshold", false, {"slip_threshold"}, false, "False"},
        {"Brake Pressure", "mode", std::string("Pulse"), {"mode"}, std::string("Pulse"), "Pulse"},
        {"Kerb Wave", "kerb_low_hz", 12.0, {"kerb_low_hz", "kerb_l_low_hz", "kerb_r_low_hz"}, std::int64_t{12}, "12"},
        {"Kerb Wave", "kerb_l_start_percent", std::int64_t{30},
         {"kerb_l_start_percent", "kerb_r_start_percent"}, std::int64_t{30}, "30"},
        {"Kerb Wave", "kerb_l_high_amp", std::int64_t{6}, {"kerb_l_high_amp", "kerb_r_high_amp"}, std::int64_t{6}, "6"},
        {"Kerb Wave", "kerb_r_low_amp", std::int64_t{2}, {"kerb_r_low_amp"}, std::int64_t{2}, "2"},
        {"Brake Pressure", "kerb_low_hz", std::int64_t{12}, {"kerb_low_hz"}, std::int64_t{12}, "12"},
    };
    for (const TriggerDetailCase& test_case : cases) {
        SCOPED_TRACE(test_case.effect + " / " + test_case.key);
        AppState state = state_with_details();
        state.select_trigger_effect(test_case.effect);
        // A copy, because the edit changes the live map and its old size is needed afterwards.
        const DetailsMap before = state.trigger_effects.get(test_case.effect)->details;
        state.set_trigger_detail_value(test_case.key, test_case.value);

        const DetailsMap& details = state.trigger_effects.get(test_case.effect)->details;
        // On Kerb Wave, "kerb_low_hz" also writes its `l` and `r` variants, and an `l` key also
        // writes its `r` twin, but an `r` key writes only itself. The `r` side can thus be set
        // apart from the `l` side, but only after it, since a later `l` edit overwrites it. Brake
        // Pressure does no mirroring, even for the same key.
        for (const std::string& key : test_case.written_keys) {
            ASSERT_NE(details.get(key), nullptr) << key;
            EXPECT_EQ(*details.get(key), test_case.stored) << key;
        }
        // The fixture's map holds only "volume" and "enabled", so none of the written keys existed
        // before. Growth by exactly their number rules out any extra key.
        EXPECT_EQ(details.size(), before.size() + test_case.written_keys.size());
        EXPECT_EQ(state.footer.message, "Trigger detail updated: " + test_case.effect + " / " + test_case.key +
                                            " = " + test_case.stored_text);
        EXPECT_EQ(state.footer.details, DETAIL_TEXT);
        EXPECT_TRUE(state.preset_unsaved_changes);
    }
}

TEST(EffectEditing, TriggerVolumeDetailSetsTheClampedValue)
{
    AppState state = state_with_details();
    state.select_trigger_effect("Kerb Wave");
    // The detail is cut to 13 and not clamped, while the value field stops at 10.
    state.set_trigger_detail_value("volume", 13.7);
    EXPECT_EQ(*trigger_detail(state, "Kerb Wave", "volume"), DetailValue{std::int64_t{13}});
    EXPECT_EQ(state.trigger_effects.get("Kerb Wave")->value, 10);

    // A text is stored as it is, and the value takes the number it spells; a
    // text that spells none leaves the value alone.
    const std::vector<std::pair<DetailValue, std::int64_t>> cases = {
        {std::string("7"), 7}, {std::string("loud"), 7}, {std::string(" 4.9 "), 4},
        {std::string("12"), 10}, {true, 1}, {false, 0}};
    // All cases run on one state, so their order matters: "loud" expects 7 only because the case
    // before it set 7. " 4.9 " is trimmed and cut to 4, "12" gives a value of 10 while the detail
    // still reads "12", and the booleans count as 1 and 0.
    for (const auto& [volume, value] : cases) {
        SCOPED_TRACE(detail_value_text(volume));
        state.set_trigger_detail_value("volume", volume);
        EXPECT_EQ(*trigger_detail(state, "Kerb Wave", "volume"), volume);
        EXPECT_EQ(state.trigger_effects.get("Kerb Wave")->value, value);
    }
}

TEST(EffectEditing, UnknownNamesAndMissingSelectionsChangeNothing)
{
    const std::vector<std::pair<std::string, std::function<void(AppState&)>>> cases = {
        {"haptic value", [](AppState& s) { s.set_haptic_effect_value("Nope", 3); }},
        {"haptic toggle", [](AppState& s) { s.toggle_haptic_effect("Nope"); }},
        {"haptic advanced", [](AppState& s) { s.set_haptic_advanced_value("Nope", 3); }},
        {"trigger toggle", [](AppState& s) { s.toggle_trigger_effect("Nope"); }},
        {"trigger advanced", [](AppState& s) { s.set_trigger_advanced_value("Nope", 3); }},
        {"haptic select", [](AppState& s) { s.select_haptic_effect("Nope"); }},
        {"trigger select", [](AppState& s) { s.select_trigger_effect("Nope"); }},
        {"haptic detail without selection",
         [](AppState& s) {
             // Written past select_haptic_effect, which ignores unknown names. The detail setters
             // rely on the current selection alone, so they have to cope with one that matches no
             // effect.
             s.selected_haptic_effect = "Gone";
             s.set_haptic_detail_value("volume", 3);
         }},
        {"trigger detail without selection",
         [](AppState& s) {
             s.selected_trigger_effect = "";
             s.set_trigger_detail_value("volume", std::int64_t{3});
         }},
    };
    for (const auto& [label, edit] : cases) {
        SCOPED_TRACE(label);
        AppState state = state_with_details();
        // Taken as a copy after the fixture's sync, so the edit is the only possible source of a
        // difference.
        const auto profiles_before = state.game_profiles;
        const FooterStatus footer_before = state.footer;
        edit(state);
        EXPECT_EQ(state.game_profiles, profiles_before);
        EXPECT_EQ(state.footer, footer_before);
        EXPECT_FALSE(state.unsaved_changes);
        EXPECT_FALSE(state.preset_unsaved_changes);
    }
}

TEST(EffectEditing, SelectionWritesTheFooterButRaisesNoFlag)
{
    AppState state;
    state.select_haptic_effect("Impacts");
    EXPECT_EQ(state.selected_haptic_effect, "Impacts");
    EXPECT_EQ(state.footer.message, "Haptic effect selected: Impacts");
    EXPECT_EQ(state.footer.details, "Advanced Settings now shows this effect's preserved preset details.");
    state.select_trigger_effect("Kerb Wave");
    EXPECT_EQ(state.footer.message, "Trigger effect selected: Kerb Wave");
    // Selecting decides what is shown and changes no setting, so there is nothing to save.
    EXPECT_FALSE(state.unsaved_changes);
}

struct BrakeCase {
    std::string label;
    // Runs parallel to the `brakes` list in the test, as does `expected`. Both need as many
    // entries as that list, because the loops index them without a check.
    std::vector<bool> enabled;  // in brake table order
    std::optional<std::string> preferred;
    std::vector<bool> expected;
};

TEST(EffectEditing, BrakeExclusivityKeepsThePreferredElseTheFirstEnabled)
{
    // A preference counts only if it names a brake effect that is on. In the third row Brake
    // Resistance is preferred but off, so the first enabled one, Brake Pressure, stays. Kerb Wave
    // is not a brake effect and is passed over in the same way.
    const std::vector<BrakeCase> cases = {
        {"preferred kept", {true, true, true}, "Brake Resistance", {false, true, false}},
        {"no preference keeps the first", {false, true, true}, std::nullopt, {false, true, false}},
        {"disabled preference keeps the first", {true, false, true}, "Brake Resistance", {true, false, false}},
        {"non-brake preference keeps the first", {true, true, false}, "Kerb Wave", {true, false, false}},
        {"single enabled untouched", {false, false, true}, std::nullopt, {false, false, true}},
        {"none enabled untouched", {false, false, false}, "Brake Pressure", {false, false, false}},
    };
    // This order decides ties: with no preference, {false, true, true} keeps Brake Resistance
    // because it comes before the predictive one.
    const std::vector<std::string> brakes = {"Brake Pressure", "Brake Resistance", "Brake Resistance - Predictive"};
    for (const BrakeCase& test_case : cases) {
        SCOPED_TRACE(test_case.label);
        AppState state;
        for (std::size_t i = 0; i < brakes.size(); ++i) {
            // All three switches are written, since the predictive effect is on by default and
            // would spoil the rows that expect it off.
            state.trigger_effects.get(brakes[i])->enabled = test_case.enabled[i];
        }
        state.normalize_trigger_brake_exclusivity(test_case.preferred);
        for (std::size_t i = 0; i < brakes.size(); ++i) {
            EXPECT_EQ(state.trigger_effects.get(brakes[i])->enabled, test_case.expected[i]) << brakes[i];
        }
    }
}

TEST(EffectEditing, BrakeExclusivityToleratesMissingBrakeEffects)
{
    AppState state;
    // The erased effect is also the one preferred below, so the call meets a name it cannot find
    // and has to fall back to the first enabled effect, Brake Pressure.
    state.trigger_effects.erase("Brake Resistance - Predictive");
    state.trigger_effects.get("Brake Resistance")->enabled = true;
    state.trigger_effects.get("Brake Pressure")->enabled = true;
    state.normalize_trigger_brake_exclusivity("Brake Resistance - Predictive");
    EXPECT_TRUE(state.trigger_effects.get("Brake Pressure")->enabled);
    EXPECT_FALSE(state.trigger_effects.get("Brake Resistance")->enabled);
}

struct DirtyCase {
    std::string label;
    std::function<void(AppState&)> actions;
    bool unsaved;
    bool preset_unsaved;
};

TEST(EffectEditing, DirtyFlagsFollowTheSaveKind)
{
    // An effect edit raises both flags, a game switch only the general one. Saving the preferences
    // clears the general flag only while no preset edit is pending: after the value edit in the
    // first row both flags stay up, after the plain change in the second both are down. A full
    // save clears both in either case.
    const std::vector<DirtyCase> cases = {
        {"preferences saved after a preset edit",
         [](AppState& s) { s.set_haptic_effect_value("Impacts", 3); s.mark_preferences_saved(); }, true, true},
        {"preferences saved after a preference change",
         [](AppState& s) { s.mark_unsaved_changes(); s.mark_preferences_saved(); }, false, false},
        {"full save clears both",
         [](AppState& s) { s.set_haptic_effect_value("Impacts", 3); s.mark_settings_saved(); }, false, false},
        {"game switch is a preference change",
         [](AppState& s) { s.set_game_mode(GameMode::MOTORSPORT); }, true, false},
    };
    for (const DirtyCase& test_case : cases) {
        SCOPED_TRACE(test_case.label);
        // A fresh state per row keeps flags raised by one row out of the next.
        AppState state;
        test_case.actions(state);
        EXPECT_EQ(state.unsaved_changes, test_case.unsaved);
        EXPECT_EQ(state.preset_unsaved_changes, test_case.preset_unsaved);
    }
}

}  // namespace
}  // namespace orv
