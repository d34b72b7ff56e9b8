#pragma once

#include "shell/main_window.h"

#include "scripted_window_dialogs.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::test {

// A UDP port nobody holds right now, found by letting the system choose one.
int free_udp_port();

// Runs the event loop for a while, so single-shot timers can fire.
void process_events_for(int milliseconds);

// One HUD window's calls, as seen by the window.
struct FakeHudRecord {
    QString name;
    int syncs = 0;
    int closes = 0;
    int repaints = 0;
    bool shown = true;
    QPoint position;
    QPoint default_position;
    std::function<void()> on_close;
};

// Builds a window over temporary folders and free ports, with manual clocks,
// so that nothing of the machine's own installation or ports is touched.
class MainWindowHarness {
public:
    MainWindowHarness();

    // What the settings file holds when the window starts (written before
    // `create`); the telemetry port defaults to a free one.
    AppState& saved_state() { return saved_state_; }
    void create();

    MainWindow& window() { return *window_; }
    std::string settings_path() const;
    std::string package_dir() const;

    // The HUD windows the factory will create, by name, in creation order.
    void add_fake_hud(const QString& name, QPoint default_position = {});
    std::vector<std::shared_ptr<FakeHudRecord>>& huds() { return huds_; }

    // No settings file at all, as on the first start: the window then
    // listens on the default telemetry port.
    bool first_start = false;
    PageBuilder page_builder;
    // Last changes to the window's options before it is built: the guard's
    // environment, the device scan's sources, where the bridge finds the
    // output server.
    std::function<void(MainWindowOptions&)> adjust_options;
    // The window's message boxes, questions and menus.
    ScriptedWindowDialogs window_dialogs;
    ManualMonotonicClock clock{1000.0};
    ManualWallClock wall_clock{1'700'000'000'000};

private:
    QTemporaryDir root_;
    AppState saved_state_;
    DecliningSettingsDialogs dialogs_;
    NoSleeper sleeper_;
    std::vector<std::shared_ptr<FakeHudRecord>> huds_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace orv::test
