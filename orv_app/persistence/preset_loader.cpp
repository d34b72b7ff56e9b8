/*
 * Loads the built-in presets in two passes: first all files of both games are read into one map,
 * then each game's slots are built from it. The split matters because completing a preset of one
 * game may borrow from files of the other. At the end the current game's profile is loaded from
 * the filled slots, and the report takes the file count and the missing paths.
 */
#include "persistence/preset_loader.h"

#include "common/platform_paths.h"
#include "persistence/preset_loader_completion.h"
#include "persistence/preset_loader_files.h"
#include "persistence/preset_loader_payload.h"
#include "persistence/preset_loader_tables.h"
#include "state/app_state.h"

#include <array>

namespace orv {

namespace {

constexpr std::array<GameMode, 2> GAMES_IN_LOAD_ORDER = {GameMode::HORIZON, GameMode::MOTORSPORT};

struct ReadOutcome {
    LoadedPresetFiles loaded_files;
    std::vector<std::string> missing_files;
};

ReadOutcome read_all_preset_files(const std::string& root)
{
    ReadOutcome outcome;
    for (const GameMode game : GAMES_IN_LOAD_ORDER) {
        // When neither game has its own subfolder, both use the root, so the same file is read and
        // counted once per game.
        const std::string folder = preset_folder_for_game(root, game);
        for (const PresetFileName& file : PRESET_FILE_NAMES) {
            const std::string path = join_native_path(folder, file.file_name);
            if (auto document = read_preset_file(path)) {
                outcome.loaded_files.emplace(std::pair{game, std::string(file.slot)}, std::move(*document));
            } else {
                outcome.missing_files.push_back(path);
            }
        }
    }
    return outcome;
}

void load_game_slots(GameProfileState& profile, GameMode game, const LoadedPresetFiles& loaded_files)
{
    ensure_game_profile_presets(profile);
    for (const PresetFileName& file : PRESET_FILE_NAMES) {
        const auto loaded = loaded_files.find(std::pair{game, std::string(file.slot)});
        if (loaded == loaded_files.end()) {
            continue;
        }
        // The slot's present preset is the fallback, so effects the file does not name keep their
        // setting.
        PresetState preset = preset_from_legacy_payload(loaded->second, profile.presets.get(file.slot));
        complete_missing_details(preset, game, file.slot, loaded_files);
        // The original gets its own copy, made after completion and before the preset is moved
        // into the working slot below.
        profile.original_presets.insert_or_assign(file.slot, clone_preset_state(preset));
        profile.presets.insert_or_assign(file.slot, std::move(preset));
    }
}

}  // namespace

std::string default_config_presets_root()
{
    return join_native_path(package_directory(), CONFIG_PRESETS_FOLDER_NAME);
}

PresetLoadReport load_builtin_presets_into_state(AppState& state, const std::optional<std::string>& root)
{
    const std::string source_root = root.value_or(default_config_presets_root());
    ReadOutcome outcome = read_all_preset_files(source_root);
    for (const GameMode game : GAMES_IN_LOAD_ORDER) {
        load_game_slots(state.game_profiles[game], game, outcome.loaded_files);
    }
    // Has to follow the loop above, otherwise the working maps would be filled from slots not yet
    // loaded.
    state.load_game_profile(state.game_mode);
    return PresetLoadReport(outcome.loaded_files.size(), std::move(outcome.missing_files), source_root);
}

}  // namespace orv
