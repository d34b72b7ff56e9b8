/*
 * Reads a command line in two passes. The first sorts the arguments into one capture path and a
 * map of option values, and checks only their form; the second takes the game out of that map and
 * interprets it. Either pass stops at its first error, and the result then holds a message and no
 * arguments.
 */
#include "korvane-replay/replay_arguments.h"

#include <algorithm>
#include <vector>

namespace orv {

namespace {

constexpr std::string_view GAME_OPTION = "--game";

// A lone "-" and an empty argument do not count as options, so they are taken as the capture path.
bool looks_like_option(std::string_view argument)
{
    return argument.size() > 1 && argument.front() == '-';
}

ParsedReplayArguments argument_error(std::string text)
{
    return {std::nullopt, std::move(text)};
}

// Collects the options and the one positional argument, before any value is
// interpreted.
ParsedReplayArguments collect(std::span<const std::string> arguments, std::span<const std::string_view> accepted,
                              std::map<std::string, std::string, std::less<>>& options)
{
    ReplayArguments result;
    bool have_file = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (!looks_like_option(argument)) {
            if (have_file) {
                return argument_error("unexpected argument '" + argument + "': only one capture FILE is read");
            }
            result.capture_path = QString::fromStdString(argument);
            have_file = true;
            continue;
        }
        if (std::find(accepted.begin(), accepted.end(), argument) == accepted.end()) {
            return argument_error("unknown option '" + argument + "'");
        }
        if (index + 1 >= arguments.size()) {
            return argument_error("option " + argument + " needs a value");
        }
        // The value is consumed whatever it looks like: in "--game --preset", "--preset" becomes
        // the game's value. emplace keeps an existing entry and reports false, which is how a
        // repeated option shows.
        if (!options.emplace(argument, arguments[++index]).second) {
            return argument_error("option " + argument + " is given twice");
        }
    }
    if (!have_file) {
        return argument_error("missing capture FILE");
    }
    return {std::move(result), {}};
}

}  // namespace

ParsedReplayArguments parse_replay_arguments(std::span<const std::string> arguments,
                                             std::span<const std::string_view> further_options)
{
    // Each command names only its own extra options; --game is accepted for all of them.
    std::vector<std::string_view> accepted(further_options.begin(), further_options.end());
    accepted.push_back(GAME_OPTION);
    std::map<std::string, std::string, std::less<>> options;
    ParsedReplayArguments parsed = collect(arguments, accepted, options);
    if (!parsed.arguments) {
        return parsed;
    }
    const auto game_option = options.find(GAME_OPTION);
    if (game_option == options.end()) {
        return argument_error("missing --game horizon|motorsport");
    }
    const std::optional<GameMode> game = game_mode_from_value(game_option->second);
    if (!game) {
        return argument_error("unknown game '" + game_option->second + "': use horizon or motorsport");
    }
    parsed.arguments->game = *game;
    // With the game stored in its own field, the map keeps just the command's further options. The
    // erase ends the iterator's validity, so it comes after the last use of the game's text.
    options.erase(game_option);
    parsed.arguments->options = std::move(options);
    return parsed;
}

}  // namespace orv
