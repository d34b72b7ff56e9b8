// The korvane executable: fixes the UI scale, creates the application and the
// main window, and runs the event loop.
#include "shell/main_window.h"

#include "common/app_version.h"
#include "common/clock.h"
#include "hud/hud_factory.h"
#include "shell/main_window_quit_rule.h"
#include "shell/port_overrides.h"
#include "shell/startup_scale.h"
#include "shell/termination_signals.h"
#include "shell/theme.h"

#include <QApplication>
#include <QString>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string usage(const std::string& settings_path)
{
    return "usage: korvane [--version | --help]\n"
           "Receives Forza Horizon and Forza Motorsport \"Data Out\" telemetry on UDP\n"
           "(port 8800 unless set otherwise in the window) and turns it into DualSense\n"
           "haptics and adaptive-trigger effects through its output server, Ondrel.\n"
           "Settings: " +
           settings_path + "\n";
}

// `--version` or `--help` alone is answered on standard output without
// starting the window; any other command line is Qt's to read.
std::optional<std::string> command_line_reply(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    if (std::optional<std::string> version = orv::version_reply("korvane", arguments)) {
        return version;
    }
    if (arguments.size() == 1 && (arguments.front() == "--help" || arguments.front() == "-h")) {
        return usage(orv::startup_settings_path(argc > 0 ? argv[0] : nullptr));
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const std::optional<std::string> reply = command_line_reply(argc, argv)) {
        std::cout << *reply;
        return 0;
    }
    // Qt reads QT_SCALE_FACTOR once, when the application object starts, so
    // the saved scale is read and applied before it exists.
    const std::int64_t scale = orv::read_startup_main_ui_scale(orv::startup_settings_path(argc > 0 ? argv[0] : nullptr));
    orv::apply_startup_main_ui_scale(scale);

    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    application.setStyleSheet(orv::stylesheet());

    const orv::SystemMonotonicClock clock;
    const orv::SystemWallClock wall_clock;
    orv::MainWindowOptions options;
    options.hud_factory = orv::make_hud_windows;
    // End-to-end test runs move the two local output ports off the standard ones.
    orv::apply_port_overrides_from_environment(options);
    orv::MainWindow window(clock, wall_clock, std::move(options), scale);
    // SIGTERM and SIGINT close the window the normal way, so the triggers are
    // reset, the preferences saved and the output server stopped.
    orv::TerminationSignalWatcher termination_watcher([&window] { window.close(); });
    // Closing the window ends the program, whatever other window is left.
    const orv::MainWindowQuitRule quit_rule(window);
    window.show();
    return QApplication::exec();
}
