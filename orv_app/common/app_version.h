#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv {

// The application version, shown in the window and written into saved files.
// Every program of the package reports it, and the build reads it from here.
inline constexpr std::string_view APP_VERSION = "1.2.1";

// The answer to a command line that is `--version` alone: "PROGRAM VERSION"
// and a line end. Nothing for any other command line.
inline std::optional<std::string> version_reply(std::string_view program, std::span<const std::string> arguments)
{
    if (arguments.size() != 1 || arguments.front() != "--version") {
        return std::nullopt;
    }
    return std::string(program) + " " + std::string(APP_VERSION) + "\n";
}

}  // namespace orv
