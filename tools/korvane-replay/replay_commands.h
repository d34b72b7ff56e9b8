#pragma once

#include "korvane-replay/replay_io.h"

#include <span>
#include <string>
#include <string_view>

namespace orv {

struct ReplayCommand {
    std::string_view name;
    std::string_view synopsis;  // the command's line in the usage text
    int (*run)(std::span<const std::string> arguments, ReplayIo io);
};

// Every subcommand of korvane-replay; a new command is one more row here.
std::span<const ReplayCommand> replay_commands();

std::string replay_usage();

// Runs the command named by the first argument (the program name excluded)
// and returns the process exit code. A usage error prints the usage text
// after the command's message.
int run_replay(std::span<const std::string> arguments, ReplayIo io);

}  // namespace orv
