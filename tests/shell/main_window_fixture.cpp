/*
 * Builds a real MainWindow for the tests over a temporary folder. A test first changes the saved
 * state, the list of fake HUDs or the option hook, then calls create(), which writes the settings
 * file, fills the options with free ports and canned device scans, and constructs the window. Test
 * and window share one record per HUD, so calls on a HUD can be counted from outside, even after
 * the window has dropped it.
 */
#include "main_window_fixture.h"

#include "persistence/settings_snapshot_export.h"
#include "persistence/settings_store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QUdpSocket>

namespace orv::test {

namespace {

class FakeHud final : public HudWindowHandle {
public:
    explicit FakeHud(std::shared_ptr<FakeHudRecord> record) : record_(std::move(record)) {}
    QString hud_name() const override { return record_->name; }
    void sync_to_state() override { ++record_->syncs; }
    bool is_shown() const override { return record_->shown; }
    QPoint canonical_position() const override { return record_->position; }
    QPoint default_position() const override { return record_->default_position; }
    void repaint_window() override { ++record_->repaints; }
    void close_window() override
    {
        // Counted before the hook runs, so a hook that reads the record already sees this close.
        ++record_->closes;
        if (record_->on_close) {
            record_->on_close();
        }
    }

private:
    std::shared_ptr<FakeHudRecord> record_;
};

// Lookups find nothing and the yes/no probe answers false, so the guard's result does not vary
// with the machine.
GuardEnvironment quiet_guard()
{
    return GuardEnvironment{[](std::string_view) -> std::optional<std::string> { return std::nullopt; },
                            [] { return false; }};
}

}  // namespace

void process_events_for(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

int free_udp_port()
{
    QUdpSocket socket;
    // Port 0 lets the system choose. The socket closes on return, so the number is free but not
    // reserved.
    EXPECT_TRUE(socket.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
    return socket.localPort();
}

MainWindowHarness::MainWindowHarness()
{
    EXPECT_TRUE(root_.isValid());
    QDir(root_.path()).mkpath(QStringLiteral("package"));
    saved_state_.udp_port = free_udp_port();
}

std::string MainWindowHarness::settings_path() const
{
    return (root_.path() + QStringLiteral("/program/user_data/korvane_settings.json")).toStdString();
}

std::string MainWindowHarness::package_dir() const
{
    return (root_.path() + QStringLiteral("/package")).toStdString();
}

void MainWindowHarness::add_fake_hud(const QString& name, QPoint default_position)
{
    auto record = std::make_shared<FakeHudRecord>();
    record->name = name;
    record->default_position = default_position;
    record->position = default_position;
    huds_.push_back(record);
}

void MainWindowHarness::create()
{
    // Drops the last path part, so ".../user_data/korvane_settings.json" gives ".../user_data".
    QDir().mkpath(QString::fromStdString(settings_path()).section(QLatin1Char('/'), 0, -2));
    if (!first_start) {
        save_settings_snapshot(export_app_state(saved_state_), settings_path());
    }

    MainWindowOptions options;
    options.package_dir = package_dir();
    options.settings_path = settings_path();
    options.dualsense_input_port = free_udp_port();
    options.bridge.output.app_root = package_dir();
    options.bridge.output.event_port = static_cast<std::uint16_t>(free_udp_port());
    options.bridge.guard = quiet_guard();
    options.bridge.scan_sources =
        DeviceScanSources{[] { return AudioDeviceQuery{AudioDeviceQueryStatus::OK, {}, ""}; },
                          [] { return SystemAudioListing{false, {}, "no listing"}; }};
    options.sleeper = &sleeper_;
    options.settings_dialogs = &dialogs_;
    options.window_dialogs = &window_dialogs;
    options.page_builder = page_builder;
    // The factory captures the harness and reads huds_ when called, so fakes must be added before
    // create().
    options.hud_factory = [this](AppState&, bool) {
        HudWindowList windows;
        for (const std::shared_ptr<FakeHudRecord>& record : huds_) {
            windows.push_back(std::make_unique<FakeHud>(record));
        }
        return windows;
    };
    // Runs after the defaults are filled in and before the options are moved away, so a test can
    // replace what was set above.
    if (adjust_options) {
        adjust_options(options);
    }
    window_ = std::make_unique<MainWindow>(clock, wall_clock, std::move(options));
}

}  // namespace orv::test
