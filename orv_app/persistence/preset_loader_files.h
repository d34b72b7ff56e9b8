#pragma once

#include "common/game_mode.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Where the built-in preset files of a game are, and reading one of them.

// The game's subfolder of `root` ("horizon", "motorsport") when it exists,
// otherwise `root` itself.
std::string preset_folder_for_game(const std::string& root, GameMode game);

// The root object of a preset file; nothing when the file is missing or
// unreadable, is not valid UTF-8 (a leading byte-order mark is allowed), is
// not valid JSON, its root is not an object or it nests deeper than any
// preset file does.
std::optional<nlohmann::ordered_json> read_preset_file(const std::string& path);

}  // namespace orv
