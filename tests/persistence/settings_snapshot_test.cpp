/*
 * Pins down how an AppState travels to and from the settings JSON: which keys the export writes
 * and in what order, and how applying a document converts, clamps, migrates or refuses the values
 * in it. Most cases build a small document, pass it to a default state through applied(), then
 * look at the fields and at the list of restored names. The round-trip cases export a state, apply
 * the result to another state and export that one again, so a loss in either direction shows up as
 * a difference. Exporting also writes the live effect maps back into the selected preset slot, so
 * the exported state itself may change.
 */
#include "persistence/device_name_bound.h"
#include "persistence/fresh_export.h"
#include "persistence/settings_snapshot_apply.h"
#include "persistence/settings_snapshot_export.h"
#include "persistence/settings_snapshot_values.h"
#include "state/app_state.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace orv {
namespace {

using Json = nlohmann::ordered_json;
using test::fresh_export;

// Keys come back in document order, because ordered_json keeps the order of insertion. Comparing
// the result with a list therefore checks the order of the keys as well as their presence.
std::vector<std::string> keys_of(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& entry : object.items()) {
        keys.push_back(entry.key());
    }
    return keys;
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Applies `snapshot` to a fresh state and returns it.
AppState applied(const Json& snapshot, std::vector<std::string>* restored = nullptr)
{
    AppState state;
    // The returned names are the keys reported as restored. With them a test can tell a skipped
    // key from a value that was taken and merely equals the default.
    std::vector<std::string> names = apply_app_state_snapshot(state, snapshot);
    if (restored != nullptr) {
        *restored = std::move(names);
    }
    return state;
}

// The effect must exist in the state, since the pointer is dereferenced without a check. The
// reference points into `state`, so the state has to outlive it.
const EffectSetting& haptic(const AppState& state, std::string_view name)
{
    return *state.haptic_effects.get(name);
}

const EffectSetting& trigger(const AppState& state, std::string_view name)
{
    return *state.trigger_effects.get(name);
}

// A state far from the defaults in every persisted section.
void edit_everything(AppState& state)
{
    // Game mode and preset are set first, so that the effect edits that follow belong to
    // motorsport's User 1 slot, which stays selected to the end.
    state.set_game_mode(GameMode::MOTORSPORT);
    state.set_preset("User 1");
    state.set_haptic_effect_value("Road Bumps", 3);
    state.toggle_haptic_effect("Impacts");
    // set_haptic_detail_value takes no effect name, so the effect has to be selected before its
    // detail is edited. The trigger edits below depend on the same order.
    state.select_haptic_effect("Road Bumps");
    state.set_haptic_detail_value("bump_sharpness", 4);
    state.set_haptic_advanced_value("Attack", 9);
    state.toggle_trigger_effect("Brake Pressure");
    state.select_trigger_effect("Kerb Wave");
    // The three details cover a number, a text and a toggle, so each of these kinds has to survive
    // the round trip.
    state.set_trigger_detail_value("slip_threshold", DetailValue(2.74));
    state.set_trigger_detail_value("wave_shape", DetailValue(std::string("square")));
    state.set_trigger_detail_value("mirror", DetailValue(true));
    state.set_trigger_advanced_value("Return Delay", 1);
    // Horizon is not the active game at this point. Editing its slot directly lets the round trip
    // show that the presets of an inactive game are saved too.
    PresetState& user2 = *state.game_profiles.at(GameMode::HORIZON).presets.get("User 2");
    user2.extra_haptic_effects.insert_or_assign("Future Effect", KeptJson{R"({"value":4,"curve":0.5})"});
    user2.metadata = KeptJson{R"({"source":"file","revision":3})"};
    state.udp_port = 9100;
    // The numbers lie inside the limits that applying enforces, such as -4000 for the smallest x
    // and 790 for the smallest width. A value outside them would be clamped on the way back, and
    // the second export would differ from the first.
    state.window = WindowState{120, -30, 1000, 700};
    state.options.main_ui_language = "ES";
    // 125 is one of the steps the scale snaps to; a value between two steps would not come back
    // unchanged.
    state.options.main_ui_scale = 125;
    state.options.haptic_low_boost_gain = 6;
    state.options.preset_shortcut_combo = "L1+R1";
    // Applying a document sets the pending combination to the stored one, and the round-trip test
    // compares the options as a whole. The pending value must therefore equal the combination
    // here, for the preset shortcut and for the HUD shortcut below.
    state.options.preset_shortcut_pending_combo = "L1+R1";
    state.options.preset_shortcut_return_preset = "Soft";
    state.options.hud_shortcut_combo = "L3+R3";
    state.options.hud_shortcut_pending_combo = "L3+R3";
    state.options.telemetry_relay_enabled = true;
    state.options.telemetry_relay_port = 9500;
    state.options.dsx_bridge_enabled = true;
    state.options.dsx_audio_device = "Speakers";
    state.options.dsx_audio_volume = 40;
    state.hud.standby_hide = true;
    state.hud.snap_pixel = 25;
    state.hud.speed_unit = "mph";
    state.hud.rpm_style = "Modern";
    *state.hud.items.get("Tire") = HudItemState{true, 150, 60, 300, -200};
    state.dualsense_device.selected_device = "Pad A";
    state.dualsense_device.highlighted_device = "Pad B";
    // The highlighted device is already in the list. Applying adds a highlighted device that the
    // list lacks, which would make the restored list longer than this one.
    state.dualsense_device.registered_candidates = {"Pad C", "Pad B", "Pad A"};
    state.dualsense_device.last_test_result = "Haptic test passed";
    state.sound_to_haptic.enabled = true;
    state.sound_to_haptic.capture_device = "Line In";
    state.sound_to_haptic.master_gain = 55;
    state.sound_to_haptic.high_cut_hz = 8000;
    state.sound_to_haptic.dynamic_boost = 180;
    state.telemetry.cards[1] = TelemetryCardState{"Accel", 3, "green"};
    state.telemetry.cards[3].name = "Trigger: Brake Pressure";
}

TEST(SettingsSnapshotExport, WritesSectionsInDocumentedOrder)
{
    const Json snapshot = fresh_export();
    EXPECT_EQ(keys_of(snapshot),
              (std::vector<std::string>{"schema", "app_version", "udp_port", "game_mode", "selected_preset",
                                        "ui_selection", "haptic_effects", "haptic_advanced", "trigger_effects",
                                        "trigger_advanced", "window", "options", "hud", "dualsense_device",
                                        "sound_to_haptic", "telemetry", "game_profiles"}));
    EXPECT_EQ(snapshot["schema"], 1);
    EXPECT_EQ(snapshot["app_version"], "1.2.1");
    // The pending combinations and the capture flags are not written. Applying a document rebuilds
    // the former from the stored combination and switches the latter off.
    EXPECT_EQ(keys_of(snapshot["options"]),
              (std::vector<std::string>{
                  "main_ui_language", "tooltip_language", "main_ui_scale", "haptic_low_boost_gain",
                  "preset_shortcut_enabled", "preset_shortcut_combo", "preset_shortcut_return_preset",
                  "hud_shortcut_combo", "telemetry_relay_enabled", "telemetry_relay_host", "telemetry_relay_port",
                  "dsx_bridge_enabled", "dsx_host", "dsx_port", "dsx_audio_export_enabled", "dsx_audio_device",
                  "dsx_audio_volume"}));
    EXPECT_EQ(keys_of(snapshot["hud"]),
              (std::vector<std::string>{"layout_version", "standby_hide", "snap_enabled", "snap_pixel", "speed_unit",
                                        "power_unit", "boost_unit", "rpm_style", "items"}));
    EXPECT_EQ(snapshot["hud"]["layout_version"], 2);
    EXPECT_EQ(snapshot["hud"]["items"].size(), 12U);
    // A window position that was never set is written as null instead of being left out, so the
    // key is present in a fresh export.
    EXPECT_TRUE(snapshot["window"]["x"].is_null());
    EXPECT_EQ(keys_of(snapshot["game_profiles"]), (std::vector<std::string>{"horizon", "motorsport"}));
    const Json& profile = snapshot["game_profiles"]["horizon"];
    // Besides its slots, a profile carries effect maps of its own. A profile without `presets` is
    // loaded from these maps into its selected slot, as the legacy profile test shows.
    EXPECT_EQ(keys_of(profile), (std::vector<std::string>{"selected_preset", "haptic_effects", "haptic_advanced",
                                                          "trigger_effects", "trigger_advanced", "presets"}));
    EXPECT_EQ(keys_of(profile["presets"]),
              (std::vector<std::string>{"Base", "Soft", "Semi-Strong", "Strong", "User 1", "User 2"}));
    // Empty extras and metadata are left out; an empty details map is
    // written, so that loading it empties the details again.
    EXPECT_EQ(keys_of(profile["presets"]["Base"]),
              (std::vector<std::string>{"haptic_effects", "haptic_advanced", "trigger_effects", "trigger_advanced"}));
    EXPECT_EQ(keys_of(snapshot["haptic_effects"]["Road Bumps"]),
              (std::vector<std::string>{"value", "enabled", "details"}));
    EXPECT_EQ(snapshot["haptic_effects"]["Road Bumps"]["details"], Json::object());
}

TEST(SettingsSnapshotExport, ShortcutSwitchFollowsTheCombinationAndSyncsTheProfile)
{
    AppState state;
    // The switch is deliberately set against the empty combination: the export must write false,
    // since a shortcut without buttons cannot be on.
    state.options.preset_shortcut_combo.clear();
    state.options.preset_shortcut_enabled = true;
    // Writing to the live map directly leaves the selected Base slot with its old strength, so
    // only the export itself can bring the two together.
    state.haptic_effects.get("Road Bumps")->value = 2;  // an edit not yet synced
    const Json snapshot = export_app_state(state);
    EXPECT_EQ(snapshot["options"]["preset_shortcut_enabled"], false);
    EXPECT_EQ(snapshot["game_profiles"]["horizon"]["presets"]["Base"]["haptic_effects"]["Road Bumps"]["value"], 2);
    // The sync is a side effect on the exported state and not just on the document: the Base slot
    // in memory holds 2 afterwards as well.
    EXPECT_EQ(state.game_profiles.at(GameMode::HORIZON).presets.get("Base")->haptic_effects.get("Road Bumps")->value,
              2);
}

TEST(SettingsSnapshotRoundTrip, FreshAndEditedStatesSurviveExportAndApply)
{
    AppState fresh;
    AppState edited;
    edit_everything(edited);
    // The list holds pointers because the elements of an initializer list are const copies, while
    // export_app_state needs a state it can change. It also means that the slots compared below
    // are the ones the export has synced.
    for (AppState* source : {&fresh, &edited}) {
        const Json exported = export_app_state(*source);
        // Through text, as the file holds it: parsed whole numbers are unsigned.
        AppState restored_state;
        apply_app_state_snapshot(restored_state, Json::parse(exported.dump()));
        EXPECT_EQ(export_app_state(restored_state), exported);
        EXPECT_EQ(restored_state.options, source->options);
        // Compared directly as well as through the export, so that a slot field the export forgot
        // to write would still be noticed. Horizon is the game whose User 2 slot carries the
        // extras and the metadata.
        EXPECT_EQ(restored_state.game_profiles.at(GameMode::HORIZON).presets,
                  source->game_profiles.at(GameMode::HORIZON).presets);
    }
}

TEST(SettingsSnapshotRoundTrip, EditedValuesArriveInTheLiveState)
{
    AppState source;
    edit_everything(source);
    // The document is applied without the detour through text used in the previous test, so the
    // numbers arrive with the JSON types the export gave them.
    const AppState state = applied(export_app_state(source));
    EXPECT_EQ(state.game_mode, GameMode::MOTORSPORT);
    EXPECT_EQ(state.selected_preset, "User 1");
    EXPECT_EQ(haptic(state, "Road Bumps").value, 3);
    EXPECT_FALSE(haptic(state, "Impacts").enabled);
    // Compared with the source state and not with literals, so the check holds whatever the
    // setters made of the values they were given.
    EXPECT_EQ(trigger(state, "Kerb Wave").details, trigger(source, "Kerb Wave").details);
    EXPECT_EQ(state.selected_trigger_effect, "Kerb Wave");
    EXPECT_EQ(state.hud, source.hud);
    EXPECT_EQ(state.window, source.window);
    EXPECT_EQ(state.telemetry.cards, source.telemetry.cards);
    EXPECT_EQ(state.dualsense_device.registered_candidates, source.dualsense_device.registered_candidates);
    const PresetState& user2 = *state.game_profiles.at(GameMode::HORIZON).presets.get("User 2");
    // The expected text repeats the compact spelling and the key order used in edit_everything.
    EXPECT_EQ(user2.metadata, KeptJson{R"({"source":"file","revision":3})"});
    EXPECT_EQ(*user2.extra_haptic_effects.get("Future Effect"), KeptJson{R"({"value":4,"curve":0.5})"});
}

TEST(SettingsSnapshotApply, DamagedSectionsLeaveTheStateAsItWas)
{
    const Json baseline = fresh_export();
    // The documents go from a wrong type for the whole file, through wrong types for single
    // sections, to unknown names and unreadable values inside valid sections. A braced list
    // becomes an object when each of its entries is a pair that starts with a text, and a list
    // otherwise; Json::array is spelled out where a list must be meant.
    const std::vector<Json> documents = {
        Json(nullptr),
        Json::array({1, 2}),
        Json("settings"),
        Json::object(),
        {{"udp_port", "abc"}, {"game_mode", "forza"}, {"selected_preset", "User 9"}},
        {{"udp_port", nullptr}, {"game_mode", 1}, {"selected_preset", true}},
        {{"ui_selection", {{"selected_haptic_effect", "Nope"}, {"selected_trigger_effect", 7}}}},
        {{"haptic_effects", Json::array({1})}, {"trigger_effects", "x"}, {"haptic_advanced", 3}},
        {{"haptic_effects", {{"Road Bumps", 5}, {"Unknown", {{"value", 1}}}}}},
        {{"haptic_advanced", {{"Attack", "strong"}, {"Unknown", 3}, {"Decay", nullptr}}}},
        {{"window", 5}, {"options", "x"}, {"hud", Json::array()}, {"dualsense_device", false}},
        {{"window", {{"x", nullptr}, {"width", "wide"}, {"height", Json::object()}}}},
        {{"options", {{"main_ui_scale", "big"}, {"dsx_port", Json::array()}, {"dsx_audio_volume", nullptr}}}},
        {{"dualsense_device", {{"selected_device", 5}, {"registered_candidates", "A"}, {"last_test_result", 1}}}},
        {{"sound_to_haptic", {{"master_gain", "loud"}, {"dynamic_boost", nullptr}}}},
        {{"telemetry", {{"cards", "x"}}}},
        {{"telemetry", {{"cards", Json::array({1, "two", nullptr})}}}},
        {{"game_profiles", Json::array()}},
        {{"game_profiles", {{"gt7", {{"selected_preset", "User 1"}}}, {"horizon", "broken"}}}},
    };
    for (const Json& document : documents) {
        AppState state = applied(document);
        // Comparing the whole export, and not just the damaged section, also catches a bad value
        // that leaks into some other setting.
        EXPECT_EQ(export_app_state(state), baseline) << document.dump();
    }
}

TEST(SettingsSnapshotApply, TopLevelValuesAreConvertedAndClamped)
{
    struct Case {
        Json port;
        std::int64_t expected;
    };
    // Ports are clamped to 1..65535, so 70000 becomes 65535 while 0 and -5 become 1. A fractional
    // number loses its fraction, 9001.9 giving 9001, but the text "90.5" is not a whole number and
    // leaves the default 8800. True counts as 1, and blanks around a number in a text are ignored.
    const std::vector<Case> cases = {
        {Json(" 9001 "), 9001}, {Json(70000), 65535}, {Json(0), 1}, {Json(9001.9), 9001},
        {Json(true), 1},        {Json("90.5"), 8800}, {Json(-5), 1}, {Json(Json::array()), 8800},
    };
    for (const Case& test_case : cases) {
        EXPECT_EQ(applied(Json{{"udp_port", test_case.port}}).udp_port, test_case.expected) << test_case.port.dump();
    }
}

TEST(SettingsSnapshotValues, ConversionsFollowTheLenientRules)
{
    // Fractions are cut towards zero, so -7.9 gives -7 and not -8.
    EXPECT_EQ(snapshot_integer(Json(-7.9)), -7);
    EXPECT_EQ(snapshot_integer(Json("+12")), 12);
    EXPECT_EQ(snapshot_integer(Json(false)), 0);
    // A text may have a sign but no exponent, so "1e3" gives no value at all instead of 1000 or 1.
    EXPECT_EQ(snapshot_integer(Json("1e3")), std::nullopt);
    EXPECT_EQ(snapshot_integer(Json(nullptr)), std::nullopt);
    // A number too large for a signed 64-bit integer stops at the maximum; a plain conversion
    // would turn this one into -1, which a later clamp would push to the lower limit.
    EXPECT_EQ(snapshot_integer(Json(std::uint64_t{18446744073709551615ULL})), INT64_MAX);
    // Effect strengths have the range 0 to 10: 14 is lowered to 10 and -3 is raised to 0.
    EXPECT_EQ(snapshot_setting_value(Json(14)), 10);
    EXPECT_EQ(snapshot_setting_value(Json(-3)), 0);

    // Truth depends on being empty or zero, not on meaning. The text "false" is true because it is
    // not empty, and a list holding only 0 is true because it has an entry.
    const std::vector<std::pair<Json, bool>> truths = {
        {Json(false), false},         {Json(0), false},       {Json(0.0), false}, {Json(""), false},
        {Json::array(), false},       {Json::object(), false}, {Json(nullptr), false},
        {Json("false"), true},        {Json(0.1), true},      {Json::array({0}), true}, {Json(-1), true},
    };
    for (const auto& [value, expected] : truths) {
        EXPECT_EQ(snapshot_truth(value), expected) << value.dump();
    }
    EXPECT_EQ(snapshot_text(Json("x")), "x");
    // The helper itself does spell a number as text. Settings that accept only texts have to
    // refuse the number before that, which TextKeysTakeOnlyTextsAndNeverAJsonSpelling checks.
    EXPECT_EQ(snapshot_text(Json(5)), "5");
}

TEST(SettingsSnapshotApply, EffectEntriesAcceptCurrentAndLegacyForms)
{
    std::vector<std::string> restored;
    // The entries mix two forms. Road Bumps uses the legacy one, with `volume` for the strength
    // and the details lying flat in the entry, while Impacts uses the current one with its own
    // `details` object.
    const AppState state = applied(
        Json{{"haptic_effects",
              {{"Road Bumps", {{"volume", 12}, {"bump_sharpness", 3}}},
               {"Impacts", {{"value", "4"}, {"enabled", "false"}, {"details", {{"a", 1}, {"list", {1, 2}}}}}},
               {"Rev Limit", {{"value", "loud"}, {"volume", 2}, {"enabled", 1}}},
               {"Impact - Side", {{"value", 3}, {"enabled", 0}}},
               {"Unknown Effect", {{"value", 3}}},
               {"Tire Limit Load", "not an object"}}}},
        &restored);
    // The strength is clamped from 12 to 10, but the details below keep the stored `volume` of 12,
    // because flat entries are copied into the details unclamped.
    EXPECT_EQ(haptic(state, "Road Bumps").value, 10);
    EXPECT_EQ(haptic(state, "Road Bumps").details,
              (DetailsMap{{"volume", std::int64_t{12}}, {"bump_sharpness", std::int64_t{3}}}));
    EXPECT_EQ(haptic(state, "Impacts").value, 4);
    EXPECT_TRUE(haptic(state, "Impacts").enabled) << "the text \"false\" is a true value";
    // A list has no simple detail type, so it is kept as JSON text beside the plain number.
    EXPECT_EQ(haptic(state, "Impacts").details, (DetailsMap{{"a", std::int64_t{1}}, {"list", KeptJson{"[1,2]"}}}));
    // An unreadable `value` keeps the old strength rather than falling back to `volume`.
    EXPECT_EQ(haptic(state, "Rev Limit").value, 5);
    EXPECT_TRUE(haptic(state, "Rev Limit").enabled);
    EXPECT_FALSE(haptic(state, "Impact - Side").enabled);
    // In an entry without `details`, `value` and `enabled` are read as the setting itself and do
    // not turn up as details.
    EXPECT_TRUE(haptic(state, "Impact - Side").details.empty());
    EXPECT_EQ(haptic(state, "Tire Limit Load").value, 9);
    // Only the first four names are compared, and they follow the order of the document. The range
    // needs at least four restored names to be valid.
    EXPECT_EQ(std::vector<std::string>(restored.begin(), restored.begin() + 4),
              (std::vector<std::string>{"Road Bumps", "Impacts", "Rev Limit", "Impact - Side"}));
    EXPECT_FALSE(contains(restored, "Unknown Effect"));
    EXPECT_FALSE(contains(restored, "Tire Limit Load"));
}

TEST(SettingsSnapshotApply, SlipThresholdsAreMigratedAndClamped)
{
    struct Case {
        std::string effect;
        std::string key;
        Json stored;
        double expected;
    };
    // For `slip_threshold` of the predictive effect a stored 7, or a number as close to it as
    // 7.00005, is replaced by 1.5. Other values are clamped to 0.1..5.0, so 7.3 becomes 5.0 and
    // 0.04 becomes 0.1. The other key and the other effect get no such replacement: their 7 is
    // just clamped to 5.0. Results are rounded to one decimal, so " 2.74 " gives 2.7.
    const std::vector<Case> cases = {
        {"Brake Resistance - Predictive", "slip_threshold", Json(7), 1.5},
        {"Brake Resistance - Predictive", "slip_threshold", Json(7.00005), 1.5},
        {"Brake Resistance - Predictive", "slip_threshold", Json(7.3), 5.0},
        {"Brake Resistance - Predictive", "slip_threshold", Json(0.04), 0.1},
        {"Brake Resistance - Predictive", "slip_end_threshold", Json(7), 5.0},
        {"Brake Resistance", "slip_threshold", Json(7), 5.0},
        {"Brake Resistance", "slip_end_threshold", Json(" 2.74 "), 2.7},
    };
    for (const Case& test_case : cases) {
        const Json document{
            {"trigger_effects", {{test_case.effect, {{"details", {{test_case.key, test_case.stored}}}}}}}};
        const AppState state = applied(document);
        const DetailValue* value = trigger(state, test_case.effect).details.get(test_case.key);
        // Stops the test before the missing detail would be dereferenced in the next check.
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, DetailValue(test_case.expected)) << test_case.effect << " " << test_case.stored.dump();
    }
    // A toggle stored under a threshold key stays a toggle. Read as the number 1 it would come
    // back as a threshold of 1.0.
    const AppState toggle = applied(
        Json{{"trigger_effects", {{"Brake Resistance", {{"details", {{"slip_threshold", true}}}}}}}});
    EXPECT_EQ(*trigger(toggle, "Brake Resistance").details.get("slip_threshold"), DetailValue(true));
}

TEST(SettingsSnapshotApply, UiSelectionNamesMustBeEffectsOfTheState)
{
    std::vector<std::string> restored;
    // "Road Bumps" is an effect of the state, but a haptic one. Offered as the trigger selection
    // it is refused, and the default selection stays.
    const AppState state = applied(Json{{"ui_selection",
                                         {{"selected_haptic_effect", "Impacts"},
                                          {"selected_trigger_effect", "Road Bumps"}}}},
                                   &restored);
    EXPECT_EQ(state.selected_haptic_effect, "Impacts");
    EXPECT_EQ(state.selected_trigger_effect, "Brake Resistance - Predictive");
    EXPECT_TRUE(contains(restored, "ui_selection.selected_haptic_effect"));
    EXPECT_FALSE(contains(restored, "ui_selection.selected_trigger_effect"));
}

TEST(SettingsSnapshotApply, WindowGeometryIsClamped)
{
    std::vector<std::string> restored;
    const AppState state =
        applied(Json{{"window", {{"x", -9000}, {"y", nullptr}, {"width", 500}, {"height", "9999"}}}}, &restored);
    EXPECT_EQ(state.window.x, -4000);
    EXPECT_EQ(state.window.y, std::nullopt);
    EXPECT_EQ(state.window.width, 790);
    EXPECT_EQ(state.window.height, 3000);
    EXPECT_TRUE(contains(restored, "window.x"));
    EXPECT_FALSE(contains(restored, "window.y"));
}

TEST(SettingsSnapshotApply, UiScaleSnapsToTheNearestStep)
{
    // The steps seen here are 90, 100, 110 and 125. 117 is 7 away from 110 and 8 from 125, so it
    // goes down; 118 is the reverse and goes up. A tie takes the lower step: 95 gives 90 and 105
    // gives 100. Values beyond either end take the end step.
    const std::vector<std::pair<Json, std::int64_t>> cases = {
        {Json(117), 110}, {Json(118), 125}, {Json(95), 90}, {Json(105), 100},
        {Json(-50), 90},  {Json(1000), 125}, {Json("110"), 110},
    };
    for (const auto& [scale, expected] : cases) {
        EXPECT_EQ(applied(Json{{"options", {{"main_ui_scale", scale}}}}).options.main_ui_scale, expected)
            << scale.dump();
    }
}

TEST(SettingsSnapshotApply, OptionsAreConvertedClampedAndRecorded)
{
    std::vector<std::string> restored;
    const AppState state = applied(Json{{"options",
                                         {{"main_ui_language", 7},
                                          {"preset_shortcut_return_preset", "Nowhere"},
                                          {"telemetry_relay_enabled", "false"},
                                          {"dsx_bridge_enabled", 0},
                                          {"telemetry_relay_port", 0},
                                          {"dsx_port", 99999},
                                          {"dsx_audio_volume", 150.7},
                                          {"haptic_low_boost_gain", -2},
                                          {"unknown_option", true}}}},
                                   &restored);
    // A number is not accepted as a language, so the default is used and not the text "7".
    EXPECT_EQ(state.options.main_ui_language, "EN");
    EXPECT_EQ(state.options.preset_shortcut_return_preset, "Base");
    // The stored text "false" switches the relay on, because a text that is not empty counts as
    // true.
    EXPECT_TRUE(state.options.telemetry_relay_enabled);
    EXPECT_FALSE(state.options.dsx_bridge_enabled);
    EXPECT_EQ(state.options.telemetry_relay_port, 1);
    EXPECT_EQ(state.options.dsx_port, 65535);
    // 150.7 exceeds the upper limit of 100, and the gain of -2 below is raised to 0 in the same
    // way.
    EXPECT_EQ(state.options.dsx_audio_volume, 100);
    EXPECT_EQ(state.options.haptic_low_boost_gain, 0);
    EXPECT_TRUE(contains(restored, "options.dsx_port"));
    // The name is reported although the unknown preset was replaced by Base. For this key, being
    // restored means that the key was handled, not that its text was taken.
    EXPECT_TRUE(contains(restored, "options.preset_shortcut_return_preset"));
    EXPECT_FALSE(contains(restored, "options.unknown_option"));
}

TEST(SettingsSnapshotApply, ShortcutCombinationsAreCleanedUp)
{
    struct Case {
        Json options;
        std::string preset_combo;
        std::string hud_combo;
    };
    // In the first case the explicit false clears the preset combination. In the second the HUD
    // combination equals the preset one apart from case and blanks, so the preset shortcut keeps
    // it and the HUD shortcut loses it. "none" in any letter case means no combination. With an
    // empty preset combination there is no clash, so the HUD shortcut may use R1+R3.
    const std::vector<Case> cases = {
        {{{"preset_shortcut_combo", "R1+R3"}, {"preset_shortcut_enabled", false}, {"hud_shortcut_combo", "L1"}},
         "",
         "L1"},
        {{{"preset_shortcut_combo", "R1+R3"}, {"hud_shortcut_combo", " r1+r3 "}}, "R1+R3", ""},
        {{{"preset_shortcut_combo", " NoNe "}, {"hud_shortcut_combo", "none"}}, "", ""},
        {{{"preset_shortcut_combo", ""}, {"hud_shortcut_combo", "R1+R3"}}, "", "R1+R3"},
        {{{"preset_shortcut_combo", "  L2+R2 "}}, "L2+R2", ""},
    };
    for (const Case& test_case : cases) {
        AppState state;
        // Both capture flags start switched on, so that the checks below prove that applying
        // options ends a capture in progress.
        state.options.preset_shortcut_capture_active = true;
        state.options.hud_shortcut_capture_active = true;
        apply_app_state_snapshot(state, Json{{"options", test_case.options}});
        const OptionState& options = state.options;
        EXPECT_EQ(options.preset_shortcut_combo, test_case.preset_combo) << test_case.options.dump();
        EXPECT_EQ(options.hud_shortcut_combo, test_case.hud_combo) << test_case.options.dump();
        // The switch follows from the cleaned combination: it is on exactly when a combination is
        // left.
        EXPECT_EQ(options.preset_shortcut_enabled, !test_case.preset_combo.empty());
        EXPECT_EQ(options.preset_shortcut_pending_combo, test_case.preset_combo);
        EXPECT_EQ(options.hud_shortcut_pending_combo, test_case.hud_combo);
        EXPECT_FALSE(options.preset_shortcut_capture_active);
        EXPECT_FALSE(options.hud_shortcut_capture_active);
    }
}

TEST(SettingsSnapshotApply, TextKeysTakeOnlyTextsAndNeverAJsonSpelling)
{
    // A state that differs from the defaults, so that "kept" and "default"
    // can be told apart.
    AppState edited;
    edited.options.hud_shortcut_combo = "L1+L3";
    edited.options.dsx_host = "10.0.0.2";
    edited.hud.speed_unit = "mph";
    edited.sound_to_haptic.capture_device = "Speakers";
    const Json file = export_app_state(edited);

    struct Case {
        const char* what;
        Json value;
        std::string combo, host, unit, capture;
    };
    // Null keeps the edited value, while any other value that is not a text brings back the
    // default, and not the edited value or a spelling such as "5". Blanks are trimmed from the
    // shortcut and the capture device, but the host and the unit keep " L2 " as it is.
    const std::vector<Case> cases = {
        {"null keeps what was there", nullptr, "L1+L3", "10.0.0.2", "mph", "Speakers"},
        {"a number is no text", 5, "", "127.0.0.1", "km/h", ""},
        {"a list is no text", Json::array({"R1"}), "", "127.0.0.1", "km/h", ""},
        {"false is no text", false, "", "127.0.0.1", "km/h", ""},
        {"a text is taken", " L2 ", "L2", " L2 ", " L2 ", "L2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json snapshot = file;
        snapshot["options"]["hud_shortcut_combo"] = c.value;
        snapshot["options"]["dsx_host"] = c.value;
        snapshot["hud"]["speed_unit"] = c.value;
        snapshot["sound_to_haptic"]["capture_device"] = c.value;
        // Starting from the edited state, and not from a fresh one, is what makes keeping and
        // resetting give different results.
        AppState state = edited;
        apply_app_state_snapshot(state, snapshot);
        EXPECT_EQ(state.options.hud_shortcut_combo, c.combo);
        EXPECT_EQ(state.options.dsx_host, c.host);
        EXPECT_EQ(state.hud.speed_unit, c.unit);
        EXPECT_EQ(state.sound_to_haptic.capture_device, c.capture);
    }
}

TEST(SettingsSnapshotApply, LegacyHudLayoutIsScaledByTheRestoredUiScale)
{
    std::vector<std::string> restored;
    // The UI scale stands in the same document as the old layout, so the options have to be
    // applied before the HUD. Otherwise the items would be scaled by the default instead of 125
    // percent.
    const AppState state = applied(
        Json{{"options", {{"main_ui_scale", 125}}},
             {"hud",
              {{"layout_version", 1},
               {"items",
                {{"Tire", {{"enabled", true}, {"scale", 100}, {"x", 400}, {"y", nullptr}}},
                 {"RPM", {{"scale", 190}, {"opacity", 5}, {"x", 20000}}},
                 {"Unknown HUD", {{"scale", 80}}},
                 {"Pedal", "broken"}}}}}},
        &restored);
    const HudItemState& tire = *state.hud.items.get("Tire");
    EXPECT_TRUE(tire.enabled);
    // 100 times 1.25 is 125, and x grows from 400 to 500 by the same factor. The null y has
    // nothing to scale and stays unset.
    EXPECT_EQ(tire.scale, 125);
    EXPECT_EQ(tire.x, 500);
    EXPECT_EQ(tire.y, std::nullopt);
    const HudItemState& rpm = *state.hud.items.get("RPM");
    // Scaling comes before clamping: 190 becomes 237.5 and is cut to 200, and x goes from 20000 to
    // 25000 and then to 16000. Opacity is not scaled, only raised from 5 to its minimum of 10.
    EXPECT_EQ(rpm.scale, 200);
    EXPECT_EQ(rpm.opacity, 10);
    EXPECT_EQ(rpm.x, 16000);
    EXPECT_EQ(*state.hud.items.get("Pedal"), (HudItemState{false, 100, 100, std::nullopt, std::nullopt}));
    EXPECT_TRUE(contains(restored, "hud.items.Tire"));
    EXPECT_FALSE(contains(restored, "hud.items.Pedal"));
    // The migration adds its own name after those of the HUD items, and with no later section in
    // this document it is the last one.
    EXPECT_EQ(restored.back(), "hud.layout_version.migrated");

    // The current layout is taken as stored; halves round to even when migrating.
    const AppState current = applied(Json{{"options", {{"main_ui_scale", 90}}},
                                          {"hud", {{"layout_version", 2}, {"items", {{"Tire", {{"scale", 75}}}}}}}});
    EXPECT_EQ(current.hud.items.get("Tire")->scale, 75);
    // A layout without a `layout_version` is treated as an old one, so its items are scaled by 90
    // percent.
    const AppState migrated = applied(Json{{"options", {{"main_ui_scale", 90}}},
                                           {"hud", {{"items", {{"Tire", {{"scale", 75}, {"x", 5}}}}}}}});
    EXPECT_EQ(migrated.hud.items.get("Tire")->scale, 68);  // 67.5
    EXPECT_EQ(migrated.hud.items.get("Tire")->x, 4);  // 4.5
}

TEST(SettingsSnapshotApply, RpmStyleFallsBackToClassic)
{
    const std::vector<std::pair<Json, std::string>> cases = {
        {Json{{"rpm_style", "Modern"}}, "Modern"},
        {Json{{"rpm_style", "Retro"}}, "Classic"},
        {Json{{"rpm_style", 2}}, "Classic"},
        {Json{{"snap_pixel", 99}}, "Classic"},
    };
    for (const auto& [hud, expected] : cases) {
        std::vector<std::string> restored;
        const AppState state = applied(Json{{"hud", hud}}, &restored);
        EXPECT_EQ(state.hud.rpm_style, expected) << hud.dump();
        // An unknown style falls back without being reported, unlike the return preset in the
        // options, whose name is reported even when its value was replaced.
        EXPECT_EQ(contains(restored, "hud.rpm_style"), expected == "Modern");
    }
    EXPECT_EQ(applied(Json{{"hud", {{"snap_pixel", 99}}}}).hud.snap_pixel, 50);
}

TEST(SettingsSnapshotApply, DeviceSelectionKeepsTheFileOrderAheadOfKnownDevices)
{
    const Json device{{"selected_device", "A"}, {"registered_candidates", {"B", "A"}}};
    // The selected device is already in the stored list, so it is neither moved to the front nor
    // added twice.
    EXPECT_EQ(applied(Json{{"dualsense_device", device}}).dualsense_device.registered_candidates,
              (std::vector<std::string>{"B", "A"}));

    AppState state;
    state.dualsense_device.registered_candidates = {"C"};
    apply_app_state_snapshot(state, Json{{"dualsense_device",
                                          {{"selected_device", "A"},
                                           {"highlighted_device", "D"},
                                           {"registered_candidates", {"B", "", 5, "A"}},
                                           {"last_test_result", "ok"}}}});
    // The empty text and the number 5 are dropped. The highlighted D, which the stored list lacks,
    // is added between B and A, and C, known to the state before, comes last.
    EXPECT_EQ(state.dualsense_device.registered_candidates, (std::vector<std::string>{"B", "D", "A", "C"}));
    EXPECT_EQ(state.dualsense_device.selected_device, "A");
    EXPECT_EQ(state.dualsense_device.highlighted_device, "D");
    EXPECT_EQ(state.dualsense_device.last_test_result, "ok");
}

// Device and capture names go on to other programs' command lines: a name
// over the bound (counted in characters, not bytes) is refused and the
// state keeps what it had; one at the bound is taken.
TEST(SettingsSnapshotApply, DeviceAndCaptureNamesLongerThanTheBoundAreRefused)
{
    const std::string at_bound(DEVICE_NAME_MAX_CHARS, 'x');
    const std::string over_bound(DEVICE_NAME_MAX_CHARS + 1, 'x');
    // Each of these letters takes two bytes in UTF-8, so the name is at the bound in characters
    // but twice as long in bytes. A check by bytes would refuse it.
    std::string two_byte_letters;
    for (std::size_t index = 0; index < DEVICE_NAME_MAX_CHARS; ++index) {
        two_byte_letters += "\u00e9";
    }
    // Puts the same name into every place that holds a device or capture name. "Pad" stands beside
    // it in the candidate list to show what happens to a good entry next to a refused one.
    const auto document = [](const std::string& name) {
        return Json{{"options", {{"dsx_audio_device", name}}},
                    {"dualsense_device",
                     {{"selected_device", name}, {"highlighted_device", name}, {"registered_candidates", {"Pad", name}}}},
                    {"sound_to_haptic", {{"capture_device", name}, {"highlighted_capture_device", name}}}};
    };
    for (const std::string& name : {at_bound, two_byte_letters}) {
        const AppState state = applied(document(name));
        EXPECT_EQ(state.options.dsx_audio_device, name);
        EXPECT_EQ(state.dualsense_device.selected_device, name);
        EXPECT_EQ(state.dualsense_device.highlighted_device, name);
        EXPECT_EQ(state.dualsense_device.registered_candidates, (std::vector<std::string>{"Pad", name}));
        EXPECT_EQ(state.sound_to_haptic.capture_device, name);
        EXPECT_EQ(state.sound_to_haptic.highlighted_capture_device, name);
        EXPECT_TRUE(overlong_device_name_keys(document(name)).empty());
    }

    AppState state;
    // Three of the names have a value beforehand and the others are empty, so the checks show both
    // a kept value and a field that stays empty.
    state.options.dsx_audio_device = "Speakers";
    state.dualsense_device.selected_device = "Pad A";
    state.sound_to_haptic.capture_device = "Line In";
    std::vector<std::string> restored = apply_app_state_snapshot(state, document(over_bound));
    EXPECT_EQ(state.options.dsx_audio_device, "Speakers");
    EXPECT_EQ(state.dualsense_device.selected_device, "Pad A");
    EXPECT_EQ(state.dualsense_device.highlighted_device, "");
    // Only the overlong entry is dropped and the rest of the list is taken. The selected "Pad A",
    // kept from before, is not added to the list.
    EXPECT_EQ(state.dualsense_device.registered_candidates, (std::vector<std::string>{"Pad"}));
    EXPECT_EQ(state.sound_to_haptic.capture_device, "Line In");
    EXPECT_EQ(state.sound_to_haptic.highlighted_capture_device, "");
    EXPECT_FALSE(contains(restored, "options.dsx_audio_device"));
    EXPECT_FALSE(contains(restored, "dualsense_device.selected_device"));
    EXPECT_FALSE(contains(restored, "sound_to_haptic.capture_device"));
    // The names come in document order, and the candidate list is reported once as a whole,
    // without saying which entry was too long.
    EXPECT_EQ(overlong_device_name_keys(document(over_bound)),
              (std::vector<std::string>{"options.dsx_audio_device", "dualsense_device.selected_device",
                                        "dualsense_device.highlighted_device", "dualsense_device.registered_candidates",
                                        "sound_to_haptic.capture_device",
                                        "sound_to_haptic.highlighted_capture_device"}));
}

TEST(SettingsSnapshotApply, SoundToHapticReadsLegacyKeysAndNeverRuns)
{
    AppState state;
    // Set beforehand so that the check below proves that applying a document stops a running
    // conversion.
    state.sound_to_haptic.running = true;
    apply_app_state_snapshot(state, Json{{"sound_to_haptic",
                                          {{"capture_device", "  Line In "},
                                           {"enabled", "yes"},
                                           {"boost_hz", 30000},
                                           {"boost_gain", 2},
                                           {"master_gain", 140},
                                           {"low_volume_cut", -1}}}});
    const SoundToHapticState& sound = state.sound_to_haptic;
    EXPECT_FALSE(sound.running);
    EXPECT_TRUE(sound.enabled);
    EXPECT_EQ(sound.capture_device, "Line In");
    // `boost_hz` is the legacy key for this field; its 30000 is cut to the upper limit of 24000.
    EXPECT_EQ(sound.high_cut_hz, 24000);
    // The legacy `boost_gain` has another scale and is converted, not copied: 2 becomes 140.
    EXPECT_EQ(sound.dynamic_boost, 140);
    EXPECT_EQ(sound.master_gain, 100);
    EXPECT_EQ(sound.low_volume_cut, 0);

    // The current keys win over the legacy ones.
    const AppState current = applied(Json{{"sound_to_haptic",
                                           {{"high_cut_hz", 500}, {"boost_hz", 900},
                                            {"dynamic_boost", 120}, {"boost_gain", 9}}}});
    EXPECT_EQ(current.sound_to_haptic.high_cut_hz, 500);
    EXPECT_EQ(current.sound_to_haptic.dynamic_boost, 120);
}

TEST(SettingsSnapshotApply, TelemetryCardsAcceptOnlyFittingNames)
{
    std::vector<std::string> restored;
    const AppState state = applied(
        Json{{"telemetry",
              {{"cards",
                {{{"name", "Haptic: Road Bumps"}, {"pattern", 9}, {"color_key", "purple"}},
                 "broken",
                 {{"name", "Accel"}, {"color_key", "cyan"}},
                 {{"name", "Trigger: Brake Pressure"}, {"pattern", -1}},
                 {{"name", "Speed"}}}}}}},
        &restored);
    const std::vector<TelemetryCardState>& cards = state.telemetry.cards;
    const std::vector<TelemetryCardState> defaults = default_telemetry_cards();
    // Each field is judged by itself. The name and the colour are refused and keep their defaults,
    // while the pattern is still taken, clamped from 9 to 3.
    EXPECT_EQ(cards[0], (TelemetryCardState{defaults[0].name, 3, defaults[0].color_key}));
    EXPECT_EQ(cards[1], defaults[1]);
    // A missing pattern keeps the default of that card, while the name and the colour are
    // replaced.
    EXPECT_EQ(cards[2], (TelemetryCardState{"Accel", defaults[2].pattern, "cyan"}));
    EXPECT_EQ(cards[3], (TelemetryCardState{"Trigger: Brake Pressure", 0, defaults[3].color_key}));
    // The document has five entries; the fifth is ignored, and the state keeps its four cards.
    EXPECT_EQ(cards.size(), 4U);
    // Cards have no fixed names, so the restored names use the position, counted from zero. A
    // broken entry uses up its position without being reported.
    EXPECT_TRUE(contains(restored, "telemetry.cards.3"));
    EXPECT_FALSE(contains(restored, "telemetry.cards.1"));
}

TEST(SettingsSnapshotApply, RestoredProfilesReplaceTheTopLevelMaps)
{
    Json snapshot = fresh_export();
    // The top-level map says 1 and horizon's Soft slot says 6, so the resulting strength shows
    // which of the two sources wins.
    snapshot["haptic_effects"]["Road Bumps"]["value"] = 1;
    snapshot["game_profiles"]["horizon"]["selected_preset"] = "Soft";
    snapshot["game_profiles"]["horizon"]["presets"]["Soft"]["haptic_effects"]["Road Bumps"]["value"] = 6;
    std::vector<std::string> restored;
    const AppState state = applied(snapshot, &restored);
    // The preset chosen in the active game's profile also wins over the top-level
    // `selected_preset`, which the test leaves unchanged.
    EXPECT_EQ(state.selected_preset, "Soft");
    EXPECT_EQ(haptic(state, "Road Bumps").value, 6);
    EXPECT_TRUE(contains(restored, "game_profiles.horizon.selected_preset"));
    EXPECT_TRUE(contains(restored, "game_profiles.horizon.presets.Soft.Road Bumps"));

    // Without profiles the top-level maps become the current slot.
    snapshot.erase("game_profiles");
    const AppState without_profiles = applied(snapshot);
    EXPECT_EQ(haptic(without_profiles, "Road Bumps").value, 1);
    EXPECT_EQ(without_profiles.game_profiles.at(GameMode::HORIZON)
                  .presets.get("Base")
                  ->haptic_effects.get("Road Bumps")
                  ->value,
              1);
}

TEST(SettingsSnapshotApply, LegacyProfileWithoutSlotsFillsItsSelectedSlot)
{
    // This older form has the effect maps directly in the profile and no `presets` object. They
    // must end up in the slot named by `selected_preset`, here Strong.
    const Json snapshot{{"game_mode", "motorsport"},
                        {"game_profiles",
                         {{"motorsport",
                           {{"selected_preset", "Strong"},
                            {"haptic_effects", {{"Road Bumps", {{"value", 2}}}}},
                            {"trigger_advanced", {{"Return Delay", 10}}}}}}}};
    const AppState state = applied(snapshot);
    const GameProfileState& profile = state.game_profiles.at(GameMode::MOTORSPORT);
    EXPECT_EQ(profile.presets.get("Strong")->haptic_effects.get("Road Bumps")->value, 2);
    EXPECT_EQ(profile.presets.get("Strong")->trigger_advanced.get("Return Delay")->value, 10);
    // The other slots are not filled from the legacy maps; Base keeps its default strength of 9.
    EXPECT_EQ(profile.presets.get("Base")->haptic_effects.get("Road Bumps")->value, 9);
    EXPECT_EQ(state.game_mode, GameMode::MOTORSPORT);
    EXPECT_EQ(state.selected_preset, "Strong");
    EXPECT_EQ(haptic(state, "Road Bumps").value, 2);
}

TEST(SettingsSnapshotRoundTrip, EveryDetailValueAndTheOrderOfExtrasAndMetadataSurvive)
{
    // What a user's file may hold beyond numbers, toggles and texts, with keys
    // deliberately out of alphabetical order.
    const Json details = Json::parse(
        R"({"curve": 3, "points": [1, 2.5, "x"], "none": null, "shape": {"z": 1, "a": [true, {}]}, "rate": 0.25})");
    const Json extras = Json::parse(R"({"Zeta Effect": {"zz": 1, "aa": 2}, "Alpha Effect": {"b": null, "a": []}})");
    const Json metadata = Json::parse(R"({"source_schema": "x", "app_version": "1.0", "telemetry_game": null})");

    Json snapshot = fresh_export();
    // User 1 is not the selected slot, so the sync during the export does not write the live maps
    // over these values.
    Json& user1 = snapshot["game_profiles"]["horizon"]["presets"]["User 1"];
    user1["haptic_effects"]["Road Bumps"]["details"] = details;
    user1["extra_haptic_effects"] = extras;
    user1["metadata"] = metadata;

    AppState state = applied(snapshot);
    const Json exported = export_app_state(state);
    const Json& slot = exported["game_profiles"]["horizon"]["presets"]["User 1"];
    // Comparing the dumped texts makes the key order part of the check, as well as the spelling of
    // numbers: as JSON values 1 and 1.0 would be equal, but their texts differ.
    EXPECT_EQ(slot["haptic_effects"]["Road Bumps"]["details"].dump(), details.dump());
    EXPECT_EQ(slot["extra_haptic_effects"].dump(), extras.dump());
    EXPECT_EQ(slot["metadata"].dump(), metadata.dump());
}

TEST(SettingsSnapshotApply, PresetExtrasAndMetadataAreReplacedOnlyByObjects)
{
    Json snapshot = fresh_export();
    Json& user1 = snapshot["game_profiles"]["horizon"]["presets"]["User 1"];
    // "Scalar" holds a number where an object is expected. Only this entry is left out, and "Old
    // Effect" beside it is still taken.
    user1["extra_trigger_effects"] = {{"Old Effect", {{"force", 3}}}, {"Scalar", 4}};
    user1["metadata"] = {{"origin", "import"}, {"nested", {{"list", {1, 2.5, "x"}}}}};
    user1["extra_haptic_effects"] = "not an object";
    std::vector<std::string> restored;
    const AppState state = applied(snapshot, &restored);
    const PresetState& slot = *state.game_profiles.at(GameMode::HORIZON).presets.get("User 1");
    EXPECT_EQ(slot.extra_trigger_effects.keys(), (std::vector<std::string>{"Old Effect"}));
    // The metadata is held as JSON text, so it is parsed again to reach a value nested two levels
    // down.
    EXPECT_EQ(json_from_kept(slot.metadata)["nested"]["list"][1], 2.5);
    // A section that is not an object is ignored as a whole and not reported, so the slot keeps
    // its empty extras.
    EXPECT_TRUE(slot.extra_haptic_effects.empty());
    EXPECT_TRUE(contains(restored, "game_profiles.horizon.presets.User 1.metadata"));
    EXPECT_FALSE(contains(restored, "game_profiles.horizon.presets.User 1.extra_haptic_effects"));
}

}  // namespace
}  // namespace orv
