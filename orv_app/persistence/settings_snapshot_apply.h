#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace orv {

class AppState;
struct GameProfileState;

// Applies a settings snapshot to `state`: every value is validated and
// clamped, unknown keys and unusable values are skipped. Returns the names of
// the settings restored, in the order they were applied.
std::vector<std::string> apply_app_state_snapshot(AppState& state, const nlohmann::ordered_json& snapshot);

// One game profile of a snapshot into `profile`; names relative to the
// profile ("selected_preset", "Road Bumps", "presets.User 1.metadata", ...).
std::vector<std::string> apply_game_profile_snapshot(GameProfileState& profile,
                                                     const nlohmann::ordered_json& source);

}  // namespace orv
