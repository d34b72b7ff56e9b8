/*
 * Checks the structural side of a settings snapshot: how its schema number compares with the
 * supported one, which warnings the structure audit raises, and the one-line summary that ends
 * with the audit's own text. The audit cases start from a fresh export and damage chosen keys, so
 * a warning can be traced back to one edit. Warnings are compared as whole vectors, which makes
 * their wording and order part of the contract.
 */
#include "persistence/fresh_export.h"
#include "persistence/settings_snapshot_export.h"
#include "persistence/settings_snapshot_schema.h"
#include "state/app_state.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace orv {
namespace {

using Json = nlohmann::ordered_json;
using test::fresh_export;

TEST(SettingsSnapshotSchema, ComparesOnlyWholeNumbers)
{
    // The result is a sign against the supported schema 1: 0 for equal, 1 for newer, -1 for older.
    // Whatever is not a JSON whole number counts as older, even 1.0 and true. The largest unsigned
    // value must still be newer; forced into a signed 64-bit integer it would become -1.
    const std::vector<std::pair<Json, int>> cases = {
        {Json{{"schema", 1}}, 0},      {Json{{"schema", 2}}, 1},     {Json{{"schema", 0}}, -1},
        {Json{{"schema", -4}}, -1},    {Json{{"schema", true}}, -1}, {Json{{"schema", 1.0}}, -1},
        {Json{{"schema", "1"}}, -1},   {Json::object(), -1},         {Json::array({1}), -1},
        {Json{{"schema", std::uint64_t{18446744073709551615ULL}}}, 1},
    };
    for (const auto& [snapshot, expected] : cases) {
        EXPECT_EQ(compare_snapshot_schema(snapshot), expected) << snapshot.dump();
    }
}

TEST(SettingsSnapshotAudit, FreshExportIsClean)
{
    const SnapshotAudit audit = audit_snapshot_structure(fresh_export());
    EXPECT_TRUE(audit.ok());
    EXPECT_EQ(audit.summary(), "structure ok; 2 game profiles, 12 preset slots");
}

TEST(SettingsSnapshotAudit, ReportsEveryStructuralProblemInOrder)
{
    Json snapshot = fresh_export();
    snapshot["schema"] = 2;
    snapshot["app_version"] = "  ";
    snapshot["game_mode"] = "gt7";
    // This reference stays usable because the later edits add no key to `snapshot` or
    // `game_profiles` themselves; ordered_json keeps an object's entries in a vector, and growing
    // that vector could move them.
    Json& horizon = snapshot["game_profiles"]["horizon"];
    horizon["original_presets"] = Json::object();
    horizon["selected_preset"] = "User 3";
    horizon["presets"].erase("Soft");
    horizon["presets"]["User 1"]["trigger_advanced"] = Json::array();
    horizon["presets"]["User 2"].erase("haptic_effects");
    snapshot["game_profiles"]["motorsport"]["presets"] = "none";

    const SnapshotAudit audit = audit_snapshot_structure(snapshot);
    EXPECT_EQ(audit.warnings(), (std::vector<std::string>{
                                    "schema mismatch",
                                    "missing app version",
                                    "unknown selected game mode",
                                    "horizon profile contains original_presets",
                                    "horizon profile has unknown selected preset",
                                    "horizon missing Soft preset slot",
                                    "horizon User 1 missing trigger_advanced",
                                    "horizon User 2 missing haptic_effects",
                                    "motorsport profile missing preset slots",
                                }));
    EXPECT_EQ(audit.game_profile_count(), 2);
    // Of the twelve slots, the erased Soft and motorsport's six are gone, which leaves five. User
    // 1 and User 2 still count although each has a damaged section.
    EXPECT_EQ(audit.preset_slot_count(), 5);
    EXPECT_EQ(audit.summary(), "9 structure warning(s); 2 game profiles, 5 preset slots");
}

TEST(SettingsSnapshotAudit, StopsWithoutGameProfilesAndNamesMissingProfiles)
{
    Json snapshot = fresh_export();
    snapshot.erase("app_version");
    snapshot["game_profiles"] = Json::array();
    // With no usable `game_profiles` the audit ends there, so the two missing profiles are not
    // reported one by one.
    const SnapshotAudit without_profiles = audit_snapshot_structure(snapshot);
    EXPECT_EQ(without_profiles.warnings(),
              (std::vector<std::string>{"missing app version", "missing game_profiles"}));
    EXPECT_EQ(without_profiles.summary(), "2 structure warning(s); 0 game profiles, 0 preset slots");

    snapshot["app_version"] = "1.0.0";
    snapshot["game_profiles"] = Json{{"motorsport", fresh_export()["game_profiles"]["motorsport"]}};
    const SnapshotAudit one_profile = audit_snapshot_structure(snapshot);
    EXPECT_EQ(one_profile.warnings(), (std::vector<std::string>{"missing horizon game profile"}));
    EXPECT_EQ(one_profile.summary(), "1 structure warning(s); 1 game profiles, 6 preset slots");

    // A document that is a text instead of an object must yield warnings, not an exception.
    EXPECT_EQ(audit_snapshot_structure(Json("not a document")).warnings().size(), 4U);
}

TEST(SettingsSnapshotSummary, CountsSectionsAndAppendsTheAudit)
{
    AppState state;
    const Json snapshot = export_app_state(state);
    // Effect counts are taken from the state, so adding an effect does not break this text; the
    // option, HUD and card counts are literals and must be changed by hand.
    const std::string expected = "settings snapshot v1.2.1 prepared: " +
                                 std::to_string(state.haptic_effects.size()) + " haptic effects, " +
                                 std::to_string(state.trigger_effects.size()) + " trigger effects, " +
                                 std::to_string(state.haptic_advanced.size() + state.trigger_advanced.size()) +
                                 " advanced values, 17 options, 12 HUD items, 1 device selection, 4 telemetry "
                                 "cards; structure ok; 2 game profiles, 12 preset slots";
    EXPECT_EQ(summarize_snapshot(snapshot), expected);
    // A section of the wrong type counts as zero entries, and a numeric version is printed as it
    // is. Version 3 is present, so the three warnings leave out "missing app version".
    EXPECT_EQ(summarize_snapshot(Json{{"app_version", 3}, {"haptic_effects", "x"}, {"telemetry", {{"cards", {1}}}}}),
              "settings snapshot v3 prepared: 0 haptic effects, 0 trigger effects, 0 advanced values, 0 options, "
              "0 HUD items, 0 device selection, 1 telemetry cards; 3 structure warning(s); 0 game profiles, "
              "0 preset slots");
    // The compared prefix is exactly 27 characters long, including the space after "vunknown".
    EXPECT_EQ(summarize_snapshot(Json::object()).substr(0, 27), "settings snapshot vunknown ");
}

}  // namespace
}  // namespace orv
