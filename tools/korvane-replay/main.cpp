#include "common/app_version.h"
#include "korvane-replay/replay_commands.h"

#include <QCoreApplication>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The application object gives the tool its own folder, where the
    // built-in presets lie, whatever the current directory is.
    QCoreApplication application(argc, argv);
    std::ios::sync_with_stdio(false);  // one line per datagram: long captures print a lot
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const std::optional<std::string> version = orv::version_reply("korvane-replay", arguments)) {
        std::cout << *version;
        return 0;
    }
    return orv::run_replay(arguments, {std::cout, std::cerr});
}
