#include "persistence/preset_loader.h"
#include "persistence/settings_snapshot_apply.h"
#include "persistence/settings_snapshot_export.h"
#include "persistence/settings_store.h"
#include "state/app_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace orv {
namespace {

// The start-up road: built-in presets first, then the settings file.
AppState started_state()
{
    AppState state;
    load_builtin_presets_into_state(state, std::string(KORVANE_BUILTIN_PRESETS_DIR));
    return state;
}

// Saves `exported` into a temporary folder and starts again from that file.
AppState restarted_from(const nlohmann::ordered_json& exported)
{
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    const std::string path = QDir(folder.path()).filePath(QStringLiteral("user_data/korvane_settings.json")).toStdString();
    save_settings_snapshot(exported, path);
    const auto loaded = load_settings_snapshot(path);
    EXPECT_TRUE(loaded.has_value());
    AppState restarted = started_state();
    if (loaded.has_value()) {
        apply_app_state_snapshot(restarted, *loaded);
    }
    return restarted;
}

TEST(SettingsFileRoundTrip, ExportSaveLoadApplyGivesTheSameState)
{
    AppState source = started_state();
    source.set_game_mode(GameMode::MOTORSPORT);
    source.set_haptic_effect_value("Road Bumps", 3);
    source.set_udp_port(std::int64_t{9100});
    const nlohmann::ordered_json exported = export_app_state(source);

    AppState restored = restarted_from(exported);
    EXPECT_EQ(export_app_state(restored), exported);
    EXPECT_EQ(restored.udp_port, 9100);
    EXPECT_EQ(restored.game_mode, GameMode::MOTORSPORT);
}

// The built-in presets give Road Bumps details; a file that empties them must
// keep them empty through the next save and start.
TEST(SettingsFileRoundTrip, AnEmptiedDetailsObjectStaysEmptyAfterARestart)
{
    const auto emptied = nlohmann::ordered_json::parse(
        R"({"schema": 1, "haptic_effects": {"Road Bumps": {"value": 3, "enabled": true, "details": {}}}})");

    AppState first = started_state();
    ASSERT_FALSE(first.haptic_effects.get("Road Bumps")->details.empty());
    apply_app_state_snapshot(first, emptied);
    ASSERT_TRUE(first.haptic_effects.get("Road Bumps")->details.empty());
    const nlohmann::ordered_json exported = export_app_state(first);

    AppState restarted = restarted_from(exported);
    EXPECT_TRUE(restarted.haptic_effects.get("Road Bumps")->details.empty());
    EXPECT_EQ(export_app_state(restarted), exported);
}

}  // namespace
}  // namespace orv
