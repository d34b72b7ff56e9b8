// The korvane executable: fixes the UI scale, creates the application and the
// main window, and runs the event loop.
#include "shell/main_window.h"

#include "common/clock.h"
#include "hud/hud_factory.h"
#include "shell/port_overrides.h"
#include "shell/startup_scale.h"
#include "shell/termination_signals.h"
#include "shell/theme.h"

#include <QApplication>
#include <QString>

#include <utility>

int main(int argc, char** argv)
{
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
    window.show();
    return QApplication::exec();
}
