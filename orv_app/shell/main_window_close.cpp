// Window geometry, restart and the close sequence.
#include "shell/main_window.h"

#include "shell/window_geometry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

namespace orv {

// The placement is worked out from the saved geometry, the minimum size and the screens present
// now. It may come without a position; then only the size is applied and no move is made.
void MainWindow::_restore_main_window_geometry()
{
    const WindowPlacement placement = restore_window_placement(state.window, minimumSize(), current_screen_areas());
    resize(placement.size);
    if (placement.position) {
        move(*placement.position);
    }
}

// Starts a second process and leaves this one running; the result only says whether the launch
// worked. The first argument is the program path, so mid(1) drops it: {app, --x} passes on {--x}.
bool MainWindow::_restart_app()
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1),
                                   QString::fromStdString(package_dir_));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (closed_) {
        event->accept();
        return;
    }
    // Set before the work, so a further close event is accepted without running the sequence
    // again. The captures come before the save, so that it sees the final positions, and before
    // the HUD windows close, since a HUD that is not shown is skipped. Triggers are reset while
    // the engine is still open.
    closed_ = true;
    capture_hud_positions();
    capture_window_geometry();
    _auto_save_dirty_settings_on_close();
    stop_timers();
    close_hud_windows();
    telemetry_receiver->stop(RECEIVER_CLOSE_STOP_TIMEOUT_SECONDS);
    dualsense_input_receiver->stop(RECEIVER_CLOSE_STOP_TIMEOUT_SECONDS);
    engine->reset_triggers("app close");
    engine->close();
    sound_to_haptic_runtime->stop();
    event->accept();
}

void MainWindow::capture_hud_positions()
{
    for (const std::unique_ptr<HudWindowHandle>& hud : hud_overlays) {
        const std::string name = hud->hud_name().toStdString();
        const auto item = state.hud.items.find(name);
        if (!hud->is_shown() || item == state.hud.items.end()) {
            continue;
        }
        const QPoint position = hud->canonical_position();
        const HudItemState& stored = item->second;
        // Both coordinates must be stored to count as a position. With 100, 40 stored, a HUD at
        // 100, 40 is skipped and one at 101, 40 is written.
        const bool has_position = stored.x && stored.y;
        if (has_position && *stored.x == position.x() && *stored.y == position.y()) {
            continue;
        }
        // A HUD never moved keeps no position, so it follows a changed default.
        if (!has_position && position == hud->default_position()) {
            continue;
        }
        state.set_hud_position(name, position.x(), position.y());
    }
}

void MainWindow::capture_window_geometry()
{
    const QRect bounds = geometry();
    state.set_window_geometry(bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

void MainWindow::stop_timers()
{
    fast_hud_timer.stop();
    normal_hud_timer.stop();
    debug_hud_timer.stop();
    telemetry_poll_timer.stop();
    dualsense_input_poll_timer.stop();
    _gamepad_shortcut_capture_timer.stop();
}

void MainWindow::close_hud_windows()
{
    // Closes the windows only; the handles stay owned by hud_overlays.
    for (const std::unique_ptr<HudWindowHandle>& hud : hud_overlays) {
        hud->close_window();
    }
}

}  // namespace orv
