#pragma once

#include "common/game_mode.h"
#include "state/preset_state.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace orv {

// The root objects of the preset files that loaded, by game and slot name.
using LoadedPresetFiles = std::map<std::pair<GameMode, std::string>, nlohmann::ordered_json>;

// Fills every effect of `preset` (built from the file of `game` and `slot`)
// whose details are still empty from the first related loaded file that
// names it, trying in order: this game and slot, Horizon and this slot, this
// game's "Base", Horizon's "Base", this game's "User 2", Horizon's "User 2".
// A file that leaves an effect out thus inherits a tuned setting rather than
// a bare default.
void complete_missing_details(PresetState& preset, GameMode game, std::string_view slot,
                              const LoadedPresetFiles& loaded_files);

}  // namespace orv
