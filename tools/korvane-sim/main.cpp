/*
 * Answers a version request on standard output and exits with 0; otherwise run_sim gets the
 * arguments and its result becomes the exit code.
 */
#include "common/app_version.h"
#include "korvane-sim/sim_command.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const std::optional<std::string> version = orv::version_reply("korvane-sim", arguments)) {
        std::cout << *version;
        return 0;
    }
    return orv::sim::run_sim(arguments, std::cout, std::cerr);
}
