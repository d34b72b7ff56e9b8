// The DualSense page's operations: scan, test, select and register the
// controller's audio device, and the developer's real output test.
#include "shell/main_window.h"

#include "common/qt_text.h"
#include "runtime/developer_guard.h"

namespace orv {

namespace {

// The haptic probe of a real output test waits this long, so the freshly
// started server is listening when it arrives.
constexpr int REAL_OUTPUT_PROBE_DELAY_MS = 500;

QString registered_device_text(const QString& name)
{
    return QStringLiteral("The following device has been registered:\n\n") + name;
}

// The device stays registered for this session even when the file could not
// be written; the box must not claim it was saved.
QString unsaved_registration_text(const QString& name, const std::string& save_error)
{
    return QStringLiteral("The following device has been registered for this session, but the settings could not "
                          "be saved:\n\n") +
           name + QStringLiteral("\n\n") + qt_text(save_error);
}

QString refused_device_text(const QString& name, const std::string& details)
{
    const QString shown = name.isEmpty() ? QStringLiteral("None") : name;
    return QStringLiteral("The selected device could not be registered.\n\nSelected device: ") + shown +
           QStringLiteral("\n\n") + qt_text(details);
}

}  // namespace

DualSensePageOperations MainWindow::_dualsense_page_operations()
{
    return {[this] { _request_dualsense_test_save(); },
            [this] { _request_dualsense_refresh(); },
            [this] { _request_dualsense_save_device(); },
            [this] { _request_dualsense_cancel(); },
            [this](const QString& name) { _select_dualsense_candidate(name); },
            [this] { _request_dualsense_real_output_test(); },
            [this] { _request_dualsense_real_output_stop(); }};
}

bool MainWindow::real_output_row_allowed() const
{
    return check_real_output_execution_guard(options_.bridge.guard).allowed;
}

void MainWindow::_request_dualsense_refresh()
{
    _apply_bridge_result(engine->refresh_dualsense_candidates());
    _render_content();
    refresh_shell_state();
}

void MainWindow::_request_dualsense_test_save()
{
    _apply_bridge_result(engine->test_dualsense_haptic());
    _render_content();
    refresh_shell_state();
}

void MainWindow::_select_dualsense_candidate(const QString& name)
{
    state.select_dualsense_candidate(name.toStdString());
    _render_content();
    refresh_shell_state();
}

void MainWindow::_request_dualsense_save_device()
{
    // A refused registration still overwrites the registered device with the
    // (blank) highlighted one; the earlier registration is put back so that
    // a refusal changes nothing, not even what a later save would write.
    const std::string earlier_device = state.dualsense_device.selected_device;
    const DualSenseStatus earlier_status = state.dualsense_status;
    const BridgeResult registered = engine->save_dualsense_device();
    _apply_bridge_result(registered);
    const QString name = qt_text(state.dualsense_device.selected_device).trimmed();
    if (registered.changed) {
        if (_save_current_settings(QStringLiteral("DualSense device saved to settings"),
                                   QStringLiteral("Device: %1.").arg(name))) {
            dialogs().show_information(QStringLiteral("DualSense Device Saved"), registered_device_text(name));
        } else {
            dialogs().show_warning(QStringLiteral("DualSense Device Not Saved"),
                                   unsaved_registration_text(name, state.footer.details));
        }
        _apply_bridge_result(engine->start_output_service_for_selected_device());
    } else {
        state.dualsense_device.selected_device = earlier_device;
        state.dualsense_status = earlier_status;
        dialogs().show_warning(QStringLiteral("DualSense Device Not Saved"),
                               refused_device_text(name, registered.details));
    }
    _render_content();
    refresh_shell_state();
}

void MainWindow::_request_dualsense_cancel()
{
    state.mark_dualsense_cancelled();
    _render_content();
    refresh_shell_state();
}

void MainWindow::_request_dualsense_real_output_test()
{
    const BridgeResult started = engine->start_output_service_real_test();
    _apply_bridge_result(started);
    if (started.changed) {
        QTimer::singleShot(REAL_OUTPUT_PROBE_DELAY_MS, this, [this] {
            _apply_bridge_result(engine->send_haptic_test_event());
            refresh_shell_state();
        });
    }
    _render_content();
    refresh_shell_state();
}

void MainWindow::_request_dualsense_real_output_stop()
{
    _apply_bridge_result(engine->stop_output_service_real_test());
    _render_content();
    refresh_shell_state();
}

}  // namespace orv
