/*
 * Tests how preset JSON files become `PresetState` values and how a whole preset folder is loaded
 * into `AppState`. The first groups feed JSON straight to `representative_value` and
 * `preset_from_legacy_payload`; the folder tests write files into a temporary directory, call
 * `load_builtin_presets_into_state`, and inspect both the report and the slots. The last group
 * loads the shipped files and holds them against the detail schema through `engine_read_scale`.
 * Each test builds its own state and folder, so none depends on the order they run in.
 */
#include "persistence/preset_loader.h"
#include "persistence/preset_loader_payload.h"
#include "persistence/preset_loader_tables.h"
#include "persistence/settings_snapshot_apply.h"
#include "persistence/settings_snapshot_values.h"

#include "common/platform_paths.h"
#include "preset_detail_scales.h"
#include "settings_model/detail_tables.h"
#include "settings_model/effect_defaults.h"
#include "state/app_state.h"
#include "state/state_tables.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace orv {
namespace {

using Json = nlohmann::ordered_json;

// --- Fixtures ---------------------------------------------------------------

// A temporary `config_presets` folder that tests fill file by file.
class PresetFolder {
public:
    // Only names the path. The folder itself first appears when a file is written, so a test that
    // writes nothing gives the loader a root that does not exist.
    std::string root() const { return join_native_path(dir_.path().toStdString(), "config_presets"); }

    // Writes `bytes` to `relative_path` below the root, making folders as needed.
    void write(const std::string& relative_path, const QByteArray& bytes) const
    {
        const QString path = QString::fromStdString(join_native_path(root(), relative_path));
        // Opening a `QFile` for writing does not create parent folders, so they must exist first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but still
        // runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The local `QFile` closes when this function returns, which flushes the bytes before the
        // loader opens the file.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void write_json(const std::string& relative_path, const Json& document) const
    {
        // `dump()` yields well-formed JSON and throws on invalid UTF-8, so tests for damaged files
        // pass raw bytes to `write` instead.
        write(relative_path, QByteArray::fromStdString(document.dump()));
    }

private:
    // Deletes the directory when the fixture goes out of scope, so the fixture has to outlive the
    // load that reads from it.
    QTemporaryDir dir_;
};

// Haptic effects sit under the key `effects`, without a prefix, while trigger effects have their
// own `trigger_effects` section. The nested braces make a JSON object because each inner pair
// starts with a string.
Json haptic_file(const std::string& effect, const Json& payload)
{
    return Json{{"effects", Json{{effect, payload}}}};
}

Json trigger_file(const std::string& effect, const Json& payload)
{
    return Json{{"trigger_effects", Json{{effect, payload}}}};
}

// Returns a reference into `state`, valid only while that state lives. The slot must exist,
// because the pointer from `get` is dereferenced directly; an unknown game makes `at` throw.
const PresetState& slot_of(const AppState& state, GameMode game, std::string_view slot)
{
    return *state.game_profiles.at(game).presets.get(slot);
}

// Reads the second copy that loading fills, kept apart from the preset in the slot. The same
// preconditions apply as for `slot_of`.
const PresetState& original_of(const AppState& state, GameMode game, std::string_view slot)
{
    return *state.game_profiles.at(game).original_presets.get(slot);
}

// Gives -1 both for an absent key and for a value of another type, such as a double or text.
// Expected values passed through it should therefore not be negative.
std::int64_t detail_integer(const EffectSetting& setting, std::string_view key)
{
    const DetailValue* value = setting.details.get(key);
    return value != nullptr && std::holds_alternative<std::int64_t>(*value) ? std::get<std::int64_t>(*value) : -1;
}

// --- Representative value ---------------------------------------------------

struct RepresentativeCase {
    // Becomes part of the generated test name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    const char* effect_object;
    // The result when no key is usable. It goes through the 0..10 limit too, so 14 comes out as
    // 10.
    std::int64_t fallback;
    std::int64_t expected;
};

class RepresentativeValue : public ::testing::TestWithParam<RepresentativeCase> {};

TEST_P(RepresentativeValue, FirstUsableKeyDecides)
{
    const RepresentativeCase& c = GetParam();
    EXPECT_EQ(representative_value(Json::parse(c.effect_object), c.fallback), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PresetLoader, RepresentativeValue,
    ::testing::Values(
        RepresentativeCase{"PercentHalfRoundsUp", R"({"force_percent": 75})", 0, 8},
        RepresentativeCase{"PercentHalfRoundsToEven", R"({"strength": 45})", 0, 4},
        RepresentativeCase{"TextValueIsSkipped", R"({"value": "x", "volume": 6})", 0, 6},
        RepresentativeCase{"NumericTextCounts", R"({"volume": " 6.5 "})", 0, 6},
        RepresentativeCase{"BooleanIsNoNumber", R"({"value": true, "volume": 3})", 0, 3},
        RepresentativeCase{"ValueBeforePercentKey", R"({"force_percent": 20, "value": 9})", 0, 9},
        RepresentativeCase{"ValueClampedHigh", R"({"value": 12})", 0, 10},
        RepresentativeCase{"ValueClampedLow", R"({"volume": -3})", 5, 0},
        RepresentativeCase{"PercentClampedHigh", R"({"pulse_strength": 150})", 0, 10},
        RepresentativeCase{"LastKeyOfTheList", R"({"kick_strong_pulse_strength": 25})", 0, 2},
        RepresentativeCase{"NoUsableKeyTakesFallback", R"({"tone": 4})", 6, 6},
        RepresentativeCase{"FallbackIsClamped", R"({})", 14, 10}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// --- One file into one preset -------------------------------------------------

TEST(PresetLoaderPayload, EffectObjectBecomesValueFlagAndDetailsInFileOrder)
{
    const Json file = haptic_file("Road Bumps", Json::parse(R"({"volume": 4, "enabled": false, "decay": 6,
        "attack": 2.5, "mode": "x", "nested": {"a": 1}})"));
    const PresetState preset = preset_from_legacy_payload(file);
    const EffectSetting& bumps = *preset.haptic_effects.get("Road Bumps");
    EXPECT_EQ(bumps.value, 4);
    EXPECT_FALSE(bumps.enabled);
    // `volume` and `enabled` set the strength and the flag and also stay among the details. The
    // order can be checked because `Json` is `ordered_json`; plain `nlohmann::json` would sort the
    // keys.
    EXPECT_EQ(bumps.details.keys(),
              (std::vector<std::string>{"volume", "enabled", "decay", "attack", "mode", "nested"}));
    // A nested object has no detail type of its own, so it is held as compact JSON text. Scalars
    // keep their type, as 2.5 and "x" show below.
    EXPECT_EQ(*bumps.details.get("nested"), DetailValue(KeptJson{R"({"a":1})"}));
    EXPECT_EQ(*bumps.details.get("attack"), DetailValue(2.5));
    EXPECT_EQ(*bumps.details.get("mode"), DetailValue(std::string("x")));
}

// A detail value read from a preset file ends where the settings file would
// put it, so that saving and restarting shows the same value.
TEST(PresetLoaderPayload, DetailValuesLoadAsTheSettingsFileLoadsThem)
{
    struct Case {
        const char* effect;
        const char* key;
        Json stored;
        DetailValue expected;
    };
    // Threshold values are limited and rounded to tenths: 5.6 drops to 5.0, 0.04 rises to 0.1, and
    // the text " 2.74 " is read as 2.7. The upper limit depends on effect and key together: for
    // the predictive brake, 7 becomes 1.5 as `slip_threshold` but 5.0 as `slip_end_threshold`. A
    // boolean stays a boolean.
    const std::vector<Case> cases = {
        {"Throttle Resistance - Traction", "slip_end_threshold", Json(5.6), DetailValue(5.0)},
        {"Throttle Resistance - Traction", "slip_threshold", Json(0.04), DetailValue(0.1)},
        {"Brake Resistance", "slip_threshold", Json(" 2.74 "), DetailValue(2.7)},
        {"Brake Resistance - Predictive", "slip_threshold", Json(7), DetailValue(1.5)},
        {"Brake Resistance - Predictive", "slip_end_threshold", Json(7), DetailValue(5.0)},
        {"Brake Resistance", "slip_threshold", Json(true), DetailValue(true)},
    };
    for (const Case& c : cases) {
        const PresetState preset = preset_from_legacy_payload(trigger_file(c.effect, Json{{c.key, c.stored}}));
        const DetailValue* from_preset = preset.trigger_effects.get(c.effect)->details.get(c.key);
        AppState state;
        // The settings snapshot nests its values under `details`, while a preset file puts them
        // directly in the effect object. The same stored value is therefore wrapped differently
        // for the two routes.
        apply_app_state_snapshot(state, Json{{"trigger_effects", {{c.effect, {{"details", {{c.key, c.stored}}}}}}}});
        const DetailValue* from_settings = state.trigger_effects.get(c.effect)->details.get(c.key);
        // The pointers are dereferenced below, so a missing detail has to end the test here.
        ASSERT_NE(from_preset, nullptr) << c.effect << " " << c.key;
        ASSERT_NE(from_settings, nullptr) << c.effect << " " << c.key;
        EXPECT_EQ(*from_preset, c.expected) << c.effect << " " << c.key << " " << c.stored.dump();
        EXPECT_EQ(*from_settings, c.expected) << c.effect << " " << c.key << " " << c.stored.dump();
    }
}

TEST(PresetLoaderPayload, EffectsTheFileLeavesOutKeepTheFallbackSetting)
{
    PresetState fallback = PresetState::defaults();
    // Refers into `fallback`, which stays alive to the end of the test, so the edited setting also
    // serves as the expected value.
    EffectSetting& tuned = *fallback.haptic_effects.get("Impacts");
    tuned.value = 3;
    tuned.enabled = false;
    tuned.details.insert_or_assign("impact_punch", std::int64_t{2});
    // The file names "Road Bumps" without a strength or a flag: the previous
    // ones stand in.
    fallback.haptic_effects.get("Road Bumps")->enabled = false;

    const PresetState preset = preset_from_legacy_payload(haptic_file("Road Bumps", Json{{"decay", 1}}), &fallback);

    EXPECT_EQ(*preset.haptic_effects.get("Impacts"), tuned);
    // The test never sets this strength: 9 is what the default fallback already holds. `decay` is
    // a plain detail and does not count as a strength.
    EXPECT_EQ(preset.haptic_effects.get("Road Bumps")->value, 9);
    EXPECT_FALSE(preset.haptic_effects.get("Road Bumps")->enabled);
    // Naming one effect does not shrink the preset: both maps still list the full default set of
    // effects.
    EXPECT_EQ(preset.haptic_effects.keys(), default_haptic_effects().keys());
    EXPECT_EQ(preset.trigger_effects.keys(), default_trigger_effects().keys());
}

TEST(PresetLoaderPayload, AliasesFillTheShownEffectAndUnknownNamesAreKeptAside)
{
    // Covers the kinds of name a file may hold: an older spelling of a shown effect, an unknown
    // effect with an object, and an unknown entry that is a bare number.
    const Json file = Json::parse(R"({
        "effects": {
            "Rev limit": {"volume": 3, "rpm_position": 96},
            "Old Rattle": {"volume": 2, "curve": [1, 2]},
            "Broken Entry": 5
        },
        "trigger_effects": {
            "Throttle Resistance - Traction Limit": {"force_percent": 40},
            "Legacy Wall": {"wall": true}
        }
    })");
    const PresetState preset = preset_from_legacy_payload(file);

    EXPECT_EQ(preset.haptic_effects.get("Rev Limit")->value, 3);
    EXPECT_EQ(detail_integer(*preset.haptic_effects.get("Rev Limit"), "rpm_position"), 96);
    // The strength comes from `force_percent`: 40 divided by ten is 4.
    EXPECT_EQ(preset.trigger_effects.get("Throttle Resistance - Traction")->value, 4);
    EXPECT_FALSE(preset.haptic_effects.contains("Rev limit"));
    EXPECT_FALSE(preset.haptic_effects.contains("Old Rattle"));

    // The exact list also shows that "Broken Entry" was dropped: only unknown entries that are
    // objects are kept aside.
    EXPECT_EQ(preset.extra_haptic_effects.keys(), std::vector<std::string>{"Old Rattle"});
    // The unknown effect is kept as a whole, including its array, so nothing in it is reduced to a
    // strength and a flag.
    EXPECT_EQ(json_from_kept(*preset.extra_haptic_effects.get("Old Rattle"))["curve"].size(), 2u);
    EXPECT_EQ(preset.extra_trigger_effects.keys(), std::vector<std::string>{"Legacy Wall"});
    EXPECT_EQ(*preset.extra_trigger_effects.get("Legacy Wall"), KeptJson{R"({"wall":true})"});
}

TEST(PresetLoaderPayload, OwnNameIsPreferredOverTheAlias)
{
    // The alias comes first in the file on purpose. Taking the first match in file order would
    // give 1 instead of 8.
    const Json file = Json::parse(R"({"effects": {"Rev limit": {"volume": 1}, "Rev Limit": {"volume": 8}}})");
    const PresetState preset = preset_from_legacy_payload(file);
    EXPECT_EQ(preset.haptic_effects.get("Rev Limit")->value, 8);
    // The alias that lost is still a known name, so it is not kept aside as an unknown effect.
    EXPECT_TRUE(preset.extra_haptic_effects.empty());
}

TEST(PresetLoaderPayload, DriftRumbleFadeGetsCurrentDefaultsOnlyWithoutDetails)
{
    const PresetState without = preset_from_legacy_payload(Json::object());
    const EffectSetting& defaulted = *without.trigger_effects.get("Drift Rumble Fade");
    EXPECT_EQ(defaulted.details, current_trigger_default_details());
    EXPECT_EQ(defaulted.value, 7);
    EXPECT_TRUE(defaulted.enabled);

    const PresetState with =
        preset_from_legacy_payload(trigger_file("Drift Rumble Fade", Json{{"volume", 2}, {"enabled", false}}));
    const EffectSetting& tuned = *with.trigger_effects.get("Drift Rumble Fade");
    EXPECT_EQ(tuned.value, 2);
    EXPECT_FALSE(tuned.enabled);
    // Exactly the two keys from the file. Once the file gives any details, the current defaults
    // are not merged in.
    EXPECT_EQ(tuned.details.size(), 2u);
}

TEST(PresetLoaderPayload, MetadataCopiesProvenanceAndNamesTheSchema)
{
    // `effects` is text here instead of an object; the section is ignored and the metadata is
    // still read. The absent `telemetry_game` is recorded as null rather than left out.
    const PresetState preset =
        preset_from_legacy_payload(Json{{"app_version", "1.0.4"}, {"save_version", 3}, {"effects", "not an object"}});
    EXPECT_EQ(preset.metadata,
              KeptJson{R"({"app_version":"1.0.4","save_version":3,"telemetry_game":null,)"
                       R"("source_schema":"legacy_config_presets"})"});
    EXPECT_TRUE(preset.extra_haptic_effects.empty());
}

// --- Loading the folder into the state ---------------------------------------

TEST(PresetLoaderFolder, WithoutFolderEveryFileIsMissingAndEverySlotStaysDefault)
{
    const PresetFolder folder;
    AppState state;
    const AppState fresh;

    const PresetLoadReport report = load_builtin_presets_into_state(state, folder.root());

    EXPECT_EQ(report.loaded_files(), 0u);
    // Loaded and missing files add up to 12 over the two games: 0 and 12 here, 1 and 11 when a
    // single file is present.
    EXPECT_EQ(report.missing_files().size(), 12u);
    EXPECT_EQ(report.source_root(), folder.root());
    // Without a game subfolder the lookup uses the root itself, so the first missing path has no
    // game folder in it.
    EXPECT_EQ(report.missing_files().front(), join_native_path(folder.root(), "base.json"));
    EXPECT_EQ(state.game_profiles, fresh.game_profiles);
    for (const GameMode game : {GameMode::HORIZON, GameMode::MOTORSPORT}) {
        for (const std::string_view slot : PRESET_NAMES) {
            EXPECT_EQ(original_of(state, game, slot), PresetState::defaults());
        }
    }
}

TEST(PresetLoaderFolder, LoadedFileFillsSlotAndOriginalAndOtherSlotsStayDefault)
{
    const PresetFolder folder;
    folder.write_json("horizon/strong.json",
                      haptic_file("Impacts", Json{{"volume", 3}, {"impact_punch", 9}}));
    AppState state;

    const PresetLoadReport report = load_builtin_presets_into_state(state, folder.root());

    EXPECT_EQ(report.loaded_files(), 1u);
    EXPECT_EQ(report.missing_files().size(), 11u);
    const PresetState& strong = slot_of(state, GameMode::HORIZON, "Strong");
    EXPECT_EQ(strong.haptic_effects.get("Impacts")->value, 3);
    // The slot and its original start out equal, including any effects that were completed from
    // defaults.
    EXPECT_EQ(strong, original_of(state, GameMode::HORIZON, "Strong"));
    // A slot whose own file is missing stays at the defaults; it is not filled from the "Strong"
    // file that did load.
    EXPECT_EQ(original_of(state, GameMode::HORIZON, "Soft"), PresetState::defaults());
}

TEST(PresetLoaderFolder, GameWithoutSubfolderReadsTheRootFiles)
{
    const PresetFolder folder;
    // Creating this file also creates the `horizon` folder, so only Motorsport is left without one
    // and reads from the root.
    folder.write_json("horizon/base.json", haptic_file("Impacts", Json{{"volume", 2}}));
    folder.write_json("base.json", haptic_file("Impacts", Json{{"volume", 6}}));
    AppState state;

    const PresetLoadReport report = load_builtin_presets_into_state(state, folder.root());

    EXPECT_EQ(report.loaded_files(), 2u);
    EXPECT_EQ(slot_of(state, GameMode::HORIZON, "Base").haptic_effects.get("Impacts")->value, 2);
    EXPECT_EQ(slot_of(state, GameMode::MOTORSPORT, "Base").haptic_effects.get("Impacts")->value, 6);
    const auto& missing = report.missing_files();
    // Motorsport's missing "Soft" file is reported at the root path, the place where it was
    // actually looked for.
    EXPECT_NE(std::find(missing.begin(), missing.end(), join_native_path(folder.root(), "soft.json")), missing.end());
}

// Holds raw bytes instead of a `Json` value, because several rows cannot be expressed as a valid
// document.
struct BrokenFileCase {
    const char* name;
    QByteArray bytes;
};

class PresetLoaderBrokenFile : public ::testing::TestWithParam<BrokenFileCase> {};

TEST_P(PresetLoaderBrokenFile, IsListedAsMissingAndLeavesTheSlotAlone)
{
    const PresetFolder folder;
    folder.write("horizon/soft.json", GetParam().bytes);
    AppState state;

    const PresetLoadReport report = load_builtin_presets_into_state(state, folder.root());

    EXPECT_EQ(report.loaded_files(), 0u);
    // The report is searched by exact string, so the path is joined step by step with native
    // separators, as "horizon/soft.json" could differ on Windows.
    const std::string soft_path = join_native_path(join_native_path(folder.root(), "horizon"), "soft.json");
    const auto& missing = report.missing_files();
    EXPECT_NE(std::find(missing.begin(), missing.end(), soft_path), missing.end());
    EXPECT_EQ(slot_of(state, GameMode::HORIZON, "Soft"), PresetState::defaults());
}

// The UTF-8 rows break inside a string: 0xC3 needs a continuation byte, which 0x28 is not, and
// 0xE2 0x82 lacks its third byte. `ArrayRoot` and `DeeplyNested` are well-formed JSON and still
// count as missing, the first because its root is not an object, the second with arrays nested
// 100000 deep.
INSTANTIATE_TEST_SUITE_P(
    PresetLoader, PresetLoaderBrokenFile,
    ::testing::Values(BrokenFileCase{"InvalidUtf8InText", QByteArray("{\"effects\": {\"Imp\xC3\x28\": {}}}")},
                      BrokenFileCase{"TruncatedUtf8", QByteArray("{\"a\": \"\xE2\x82\"}")},
                      BrokenFileCase{"NotJson", QByteArray("{\"effects\": ")},
                      BrokenFileCase{"ArrayRoot", QByteArray("[{\"effects\": {}}]")},
                      BrokenFileCase{"Empty", QByteArray()},
                      BrokenFileCase{"DeeplyNested", QByteArray("{\"effects\": {\"Old\": {\"a\": ") +
                                                         QByteArray(100000, '[') + QByteArray(100000, ']') +
                                                         QByteArray("}}}")}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(PresetLoaderFolder, FolderNamedLikeAFileIsMissing)
{
    const PresetFolder folder;
    folder.write("horizon/placeholder.txt", "x");
    // Makes a directory with the name of a preset file. The path exists, so a bare existence check
    // would not be enough to reject it.
    QDir().mkpath(QString::fromStdString(join_native_path(join_native_path(folder.root(), "horizon"), "base.json")));
    AppState state;

    EXPECT_EQ(load_builtin_presets_into_state(state, folder.root()).loaded_files(), 0u);
}

TEST(PresetLoaderFolder, ByteOrderMarkIsAccepted)
{
    const PresetFolder folder;
    // The three leading bytes are the UTF-8 byte order mark, which some editors write; the rest is
    // ordinary JSON.
    folder.write("horizon/base.json", QByteArray("\xEF\xBB\xBF") +
                                          QByteArray::fromStdString(haptic_file("Impacts", Json{{"volume", 4}}).dump()));
    AppState state;

    EXPECT_EQ(load_builtin_presets_into_state(state, folder.root()).loaded_files(), 1u);
    EXPECT_EQ(slot_of(state, GameMode::HORIZON, "Base").haptic_effects.get("Impacts")->value, 4);
}

// Which related files hold "Kerb Wave" (each with its own marker strength);
// Motorsport "Soft" never does, so the first related file that has it wins.
struct CompletionCase {
    const char* name;
    std::vector<std::pair<std::string, int>> files_with_kerb_wave;  // relative path, marker
    // The marker of the file that should win. It identifies the source, since each file in a row
    // carries a different number.
    std::int64_t expected_marker;
};

class PresetLoaderCompletion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(PresetLoaderCompletion, MissingEffectComesFromTheFirstRelatedFile)
{
    const PresetFolder folder;
    folder.write_json("motorsport/soft.json", haptic_file("Impacts", Json{{"volume", 1}}));
    // Each related file first exists as an empty object. A file is then passed over because it
    // lacks the effect, not because it is missing.
    for (const char* path : {"horizon/soft.json", "horizon/base.json", "horizon/user_2.json",
                                    "motorsport/base.json", "motorsport/user_2.json", "motorsport/strong.json"}) {
        folder.write_json(path, Json::object());
    }
    for (const auto& [path, marker] : GetParam().files_with_kerb_wave) {
        // Replaces the empty file, as opening for writing truncates it. The marker is stored as
        // both strength and detail, so the two can be checked to come from the same file.
        folder.write_json(path, trigger_file("Kerb Wave", Json{{"volume", marker}, {"kerb_low_hz", marker}}));
    }
    AppState state;

    load_builtin_presets_into_state(state, folder.root());

    const EffectSetting& kerb = *slot_of(state, GameMode::MOTORSPORT, "Soft").trigger_effects.get("Kerb Wave");
    EXPECT_EQ(detail_integer(kerb, "kerb_low_hz"), GetParam().expected_marker);
    // A strength stops at 10 while the plain detail keeps its number. The markers expected in the
    // table are at most 6, so both are equal there.
    EXPECT_EQ(kerb.value, std::min<std::int64_t>(GetParam().expected_marker, 10));
    // Completion reaches the original preset as well as the slot, so the two stay the same after
    // loading.
    EXPECT_EQ(*original_of(state, GameMode::MOTORSPORT, "Soft").trigger_effects.get("Kerb Wave"), kerb);
}

// Fixes the search order for Motorsport "Soft": Horizon's same slot, Motorsport "Base", Horizon
// "Base", Motorsport "User 2", Horizon "User 2". Each row also puts the effect into a later file
// with another marker, so swapping two neighbours in the order makes a row fail.
INSTANTIATE_TEST_SUITE_P(
    PresetLoader, PresetLoaderCompletion,
    ::testing::Values(
        CompletionCase{"HorizonSameSlotFirst",
                       {{"horizon/soft.json", 2}, {"motorsport/base.json", 3}, {"horizon/base.json", 4}},
                       2},
        CompletionCase{"ThenOwnBase", {{"motorsport/base.json", 3}, {"horizon/base.json", 4}}, 3},
        CompletionCase{"ThenHorizonBase", {{"horizon/base.json", 4}, {"motorsport/user_2.json", 5}}, 4},
        CompletionCase{"ThenOwnUser2", {{"motorsport/user_2.json", 5}, {"horizon/user_2.json", 6}}, 5},
        CompletionCase{"ThenHorizonUser2", {{"horizon/user_2.json", 6}, {"motorsport/strong.json", 8}}, 6}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(PresetLoaderFolder, EffectNoRelatedFileNamesKeepsItsDefault)
{
    const PresetFolder folder;
    // The only file in the folder, and it is empty, so no related file can supply the effect and
    // the built-in default is the last resort.
    folder.write_json("horizon/soft.json", Json::object());
    AppState state;

    load_builtin_presets_into_state(state, folder.root());

    const PresetState& soft = slot_of(state, GameMode::HORIZON, "Soft");
    EXPECT_EQ(*soft.trigger_effects.get("Kerb Wave"), *PresetState::defaults().trigger_effects.get("Kerb Wave"));
    EXPECT_EQ(soft.trigger_effects.get("Drift Rumble Fade")->details, current_trigger_default_details());
}

TEST(PresetLoaderFolder, CurrentGameProfileBecomesTheWorkingSettings)
{
    const PresetFolder folder;
    folder.write_json("motorsport/base.json", haptic_file("Impacts", Json{{"volume", 5}}));
    AppState state;
    // Must be set before loading, because loading copies the current game's profile into the
    // working settings. Only Motorsport has a file here, so the 5 can come from nowhere else.
    state.game_mode = GameMode::MOTORSPORT;

    load_builtin_presets_into_state(state, folder.root());

    EXPECT_EQ(state.haptic_effects.get("Impacts")->value, 5);
    EXPECT_EQ(state.selected_preset, "Base");
}

// --- The shipped preset files -------------------------------------------------

bool is_grouped_key(DetailGroupMap group_map, std::string_view effect, std::string_view key)
{
    // Looks through the groups listed for this effect in the given map. An effect without any
    // groups yields false for each key.
    for (const DetailGroupEntry& group : detail_groups_of(group_map, effect)) {
        if (std::find(group.keys.begin(), group.keys.end(), key) != group.keys.end()) {
            return true;
        }
    }
    return false;
}

// Checks that each numeric detail belongs to one of its effect's groups and lies on the scale its
// engine reads, limits included. `where` goes into the failure text, since one helper serves all
// the games and slots.
void expect_details_within_schema(const EffectSettingsMap& effects, DetailGroupMap group_map, const std::string& where)
{
    for (const auto& [effect, setting] : effects) {
        EXPECT_FALSE(setting.details.empty()) << where << " / " << effect;
        for (const auto& [key, value] : setting.details) {
            const std::optional<double> number = detail_number(value);
            // Non-numeric details have no scale to check, and `volume` and `value` only mirror the
            // 0..10 slider.
            if (!number || key == "volume" || key == "value") {
                continue;
            }
            EXPECT_TRUE(is_grouped_key(group_map, effect, key)) << where << " / " << effect << " / " << key;
            const std::optional<DetailScale> scale = engine_read_scale(group_map, effect, key);
            // Protects the dereferences below. No scale means the schema leaves open whether 0..10
            // or 0..100 is meant. A failure leaves this helper, but the calling test continues
            // with the next map.
            ASSERT_TRUE(scale.has_value()) << where << " / " << effect << " / " << key;
            EXPECT_GE(*number, scale->minimum) << where << " / " << effect << " / " << key;
            EXPECT_LE(*number, scale->maximum) << where << " / " << effect << " / " << key;
        }
    }
}

TEST(PresetLoaderShippedFiles, EverySlotOfBothGamesLoadsCompleteAndWithinTheSchema)
{
    AppState state;
    const PresetLoadReport report = load_builtin_presets_into_state(state, KORVANE_BUILTIN_PRESETS_DIR);

    EXPECT_EQ(report.loaded_files(), 12u);
    EXPECT_TRUE(report.missing_files().empty());
    for (const GameMode game : {GameMode::HORIZON, GameMode::MOTORSPORT}) {
        for (const std::string_view slot : PRESET_NAMES) {
            const std::string where = std::string(game_mode_value(game)) + " / " + std::string(slot);
            const PresetState& preset = slot_of(state, game, slot);
            // A misspelt effect name in a shipped file would not fail to load; it would be kept
            // aside as unknown. Empty extras rule that out.
            EXPECT_TRUE(preset.extra_haptic_effects.empty()) << where;
            EXPECT_TRUE(preset.extra_trigger_effects.empty()) << where;
            // Ties the file's content to the game it was loaded for, so a file copied into the
            // wrong game's folder is noticed.
            EXPECT_EQ(json_from_kept(preset.metadata)["telemetry_game"], std::string(game_mode_value(game)));
            expect_details_within_schema(preset.haptic_effects, DetailGroupMap::HAPTIC, where);
            expect_details_within_schema(preset.trigger_effects, DetailGroupMap::TRIGGER, where);
        }
    }
}

TEST(PresetLoaderShippedFiles, SoftIsGentlerAndStrongStrongerThanBase)
{
    AppState state;
    load_builtin_presets_into_state(state, KORVANE_BUILTIN_PRESETS_DIR);
    for (const GameMode game : {GameMode::HORIZON, GameMode::MOTORSPORT}) {
        const PresetState& base = slot_of(state, game, "Base");
        const PresetState& soft = slot_of(state, game, "Soft");
        const PresetState& strong = slot_of(state, game, "Strong");
        // Equal strengths pass, so an effect may be the same in all three presets. The unchecked
        // `get(name)` relies on each preset holding the full set of effects.
        for (const auto& [name, setting] : base.haptic_effects) {
            EXPECT_LE(soft.haptic_effects.get(name)->value, setting.value) << name;
            EXPECT_GE(strong.haptic_effects.get(name)->value, setting.value) << name;
        }
        // Compares whole maps, so flags and details must match "Base" too. For "User 1" only the
        // haptic side is compared, for "User 2" only the trigger side.
        EXPECT_EQ(slot_of(state, game, "User 1").haptic_effects, base.haptic_effects);
        EXPECT_EQ(slot_of(state, game, "User 2").trigger_effects, base.trigger_effects);
    }
}

}  // namespace
}  // namespace orv
