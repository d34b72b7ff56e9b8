// The window's own operations beside the pages: the input port, the output
// server start-up request and the settings flows.
#include "shell/main_window.h"

#include "shell/interface_languages.h"
#include "shell/udp_port_dialog.h"

#include <optional>
#include <string>

namespace orv {

UdpPortDialog* MainWindow::_show_udp_port_dialog()
{
    auto* dialog = new UdpPortDialog(
        state.udp_port, interface_languages(state).main,
        [this](int port) { _set_udp_input_port(QString::number(port)); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

bool MainWindow::_set_udp_input_port(const QString& text)
{
    const bool changed = state.set_udp_port(text.toStdString());
    // The same port saved again retries a receiver that could not start on it,
    // as when another program held the port at start and has let it go since.
    const std::optional<int> asked = parse_udp_port_text(text);
    const bool retried = !changed && asked && *asked == state.udp_port && !telemetry_receiver->is_running();
    if (changed || retried) {
        _last_packet_event_at = 0.0;
        telemetry_receiver->stop(RECEIVER_RESTART_STOP_TIMEOUT_SECONDS);
        telemetry_receiver->start(static_cast<int>(state.udp_port));
        telemetry_poll_timer.start();
    }
    if (retried) {
        state.footer.message = "UDP input port retried: " + std::to_string(state.udp_port);
        state.footer.details = "Telemetry receiver restarted on the selected input port.";
    }
    refresh_shell_state();
    return changed || retried;
}

void MainWindow::_request_output_service_startup()
{
    // A first start without a saved device keeps the start-up footer.
    const bool device_saved = !QString::fromStdString(state.dualsense_device.selected_device).trimmed().isEmpty();
    const BridgeResult result = engine->start_output_service_for_selected_device();
    if (device_saved) {
        _apply_bridge_result(result);
    }
    refresh_shell_state();
}

// Settings flows: the window decides only when to re-render and refresh.

void MainWindow::_load_initial_settings()
{
    settings_flows_->load_initial_settings();
}

void MainWindow::_show_pending_settings_notice()
{
    if (settings_flows_->show_pending_settings_notice()) {
        _render_content();
    }
    refresh_shell_state();
}

bool MainWindow::_save_current_settings(const QString& success_message, const QString& details_prefix,
                                        bool include_preset_changes)
{
    return settings_flows_->save_current_settings(success_message, details_prefix, include_preset_changes);
}

void MainWindow::_request_save()
{
    settings_flows_->request_save();
    refresh_shell_state();
}

void MainWindow::_request_load_backup()
{
    if (settings_flows_->request_load_backup()) {
        _render_content();
    }
    refresh_shell_state();
}

void MainWindow::_auto_save_dirty_settings_on_close()
{
    settings_flows_->auto_save_dirty_settings_on_close();
}

bool MainWindow::_open_settings_folder()
{
    return settings_flows_->open_settings_folder();
}

}  // namespace orv
