#pragma once

#include <optional>
#include <string_view>

namespace orv {

// The selected game: decides the expected telemetry layout, the preset folders
// and the game profiles.
enum class GameMode { HORIZON, MOTORSPORT };

// "horizon" or "motorsport": the value stored in files and printed by tools.
constexpr std::string_view game_mode_value(GameMode mode)
{
    return mode == GameMode::MOTORSPORT ? "motorsport" : "horizon";
}

constexpr std::optional<GameMode> game_mode_from_value(std::string_view value)
{
    if (value == "horizon") {
        return GameMode::HORIZON;
    }
    if (value == "motorsport") {
        return GameMode::MOTORSPORT;
    }
    return std::nullopt;
}

}  // namespace orv
