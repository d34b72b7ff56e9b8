#pragma once

#include "common/game_mode.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv {

// What every replay command takes: `--game horizon|motorsport`, the capture
// FILE, and whichever further `--name value` options the command accepts.
struct ReplayArguments {
    GameMode game = GameMode::HORIZON;
    QString capture_path;
    std::map<std::string, std::string, std::less<>> options;  // further options by name, "--" included
};

struct ParsedReplayArguments {
    std::optional<ReplayArguments> arguments;
    std::string error;  // set when `arguments` is empty
};

// `arguments` are those after the command name; options and FILE may come in
// any order, each option at most once.
ParsedReplayArguments parse_replay_arguments(std::span<const std::string> arguments,
                                             std::span<const std::string_view> further_options = {});

}  // namespace orv
