/*
 * Dispatches the command line of korvane-replay: the first argument picks a row of one fixed table
 * and the remaining arguments go to that row's function. The usage text is built from the same
 * rows, so a command cannot be runnable yet absent from the help. Requested help goes to the
 * output stream with a success code, while usage errors go to the error stream.
 */
#include "korvane-replay/replay_commands.h"

#include "korvane-replay/events_command.h"
#include "korvane-replay/frames_command.h"

#include <algorithm>
#include <array>

namespace orv {

namespace {

const std::array COMMANDS = std::to_array<ReplayCommand>({
    {"frames", "frames --game horizon|motorsport FILE", run_frames_command},
    {"events", "events --game horizon|motorsport [--preset NAME] [--settings FILE] FILE", run_events_command},
});

// Tested on the first argument only, so in `frames --help` the option is passed on to the command.
bool asks_for_help(std::string_view argument)
{
    return argument == "--help" || argument == "-h" || argument == "help";
}

int usage_error(std::string_view message, ReplayIo io)
{
    io.err << "korvane-replay: " << message << '\n' << replay_usage();
    return REPLAY_EXIT_USAGE;
}

}  // namespace

std::span<const ReplayCommand> replay_commands()
{
    return COMMANDS;
}

std::string replay_usage()
{
    std::string usage = "usage:\n";
    for (const ReplayCommand& command : COMMANDS) {
        usage += "  korvane-replay ";
        usage += command.synopsis;
        usage += '\n';
    }
    usage += "Reads the UDP datagrams of a pcap or pcapng capture and prints one JSON object per line.\n";
    return usage;
}

int run_replay(std::span<const std::string> arguments, ReplayIo io)
{
    if (arguments.empty()) {
        return usage_error("missing command", io);
    }
    if (asks_for_help(arguments.front())) {
        io.out << replay_usage();
        return REPLAY_EXIT_OK;
    }
    // Names match exactly and case-sensitively.
    const auto command = std::find_if(COMMANDS.begin(), COMMANDS.end(),
                                      [&arguments](const ReplayCommand& row) { return row.name == arguments.front(); });
    if (command == COMMANDS.end()) {
        return usage_error("unknown command '" + arguments.front() + "'", io);
    }
    // The command sees its arguments without its own name.
    const int exit_code = command->run(arguments.subspan(1), io);
    // The command has already written its own message, so only the usage text is added here,
    // unlike in usage_error.
    if (exit_code == REPLAY_EXIT_USAGE) {
        io.err << replay_usage();
    }
    return exit_code;
}

}  // namespace orv
