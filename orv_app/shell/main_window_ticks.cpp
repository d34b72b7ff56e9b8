// The window's timer ticks: telemetry and controller status polls (the latter
// also watching the sound-to-haptic bridge's start-up), the telemetry timeout
// and the HUD refresh groups.
#include "shell/main_window.h"

#include "common/numeric.h"
#include "shell/interface_languages.h"
#include "shell/page_ids.h"
#include "shell/texts/ui_texts.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <variant>

namespace orv {

namespace {

const char* const TIMEOUT_MESSAGE =
    "Waiting for Forza UDP packets. Check Forza Data Out IP/port and Windows Firewall.";

// A status field as a number: absent or text counts as 0.
double status_number(const DualSenseInputValues& values, std::string_view key)
{
    // A missing key ends here, so the caller does not have to check which fields a status event
    // carries.
    const auto found = values.find(key);
    if (found == values.end()) {
        return 0.0;
    }
    // get_if gives null when the field holds something other than a double, where std::get would
    // throw in the middle of a tick.
    const double* number = std::get_if<double>(&found->second);
    return number ? *number : 0.0;
}

std::string dualsense_footer_line(double left_pct, std::int64_t left_raw, double right_pct, std::int64_t right_raw,
                                  double drift_score)
{
    // snprintf cuts a longer line at 159 characters and still ends it with a null, so very large
    // numbers cannot run past the buffer.
    char line[160];
    std::snprintf(line, sizeof(line), "DualSense L2 %4.1f%% (%3lld)   R2 %4.1f%% (%3lld)     drift %.2f     pred --",
                  left_pct, static_cast<long long>(left_raw), right_pct, static_cast<long long>(right_raw),
                  drift_score);
    return line;
}

}  // namespace

// A tick ends in one of three ways: without events it checks the timeout, with events but no
// counted packet it refreshes the shell at once, and with packets it redraws at limited rates.
void MainWindow::_poll_telemetry_receiver()
{
    const std::vector<TelemetryReceiverEvent> events = telemetry_receiver->poll(MAX_EVENTS_PER_POLL);
    if (events.empty()) {
        _check_telemetry_timeout();
        return;
    }
    // One clock reading serves the whole batch, so its packets share a time and both redraw
    // intervals below are measured from the same moment.
    const double now = clock_.now_seconds();
    bool packet_seen = false;
    for (const TelemetryReceiverEvent& event : events) {
        // The event is handled before its kind is looked at, so the packet_status test below reads
        // the state as it stands after this event.
        _apply_bridge_result(engine->handle_receiver_event(event));
        // A packet that leaves the status at anything but RECEIVING does not count: it neither
        // restarts the timeout nor leads to the packet redraws.
        if (event.kind == RECEIVER_EVENT_PACKET && state.packet_status == PacketStatus::RECEIVING) {
            packet_seen = true;
            _last_packet_event_at = now;
        } else if (event.kind == RECEIVER_EVENT_ERROR) {
            // Zero means no packet time is known. It switches the timeout check off until the next
            // counted packet, so the waiting message does not replace what the error left in the
            // footer.
            _last_packet_event_at = 0.0;
        } else if (event.kind == RECEIVER_EVENT_STATUS) {
            _show_first_start_hint();
        }
    }
    if (!packet_seen) {
        refresh_shell_state(true);
        return;
    }
    // The page and the shell have separate intervals and stamps, so a slow rate for one does not
    // hold back the other. Events are still handled in full; only the drawing is skipped.
    if (current_page == QLatin1String(PAGE_TELEMETRY) &&
        now - _last_telemetry_page_render_at >= _telemetry_page_render_interval) {
        _last_telemetry_page_render_at = now;
        refresh_telemetry_page_in_place();
    }
    if (now - _last_shell_state_render_at >= SHELL_RENDER_INTERVAL_SECONDS) {
        _last_shell_state_render_at = now;
        sync_hud_windows(event_hud_overlays);
        refresh_shell_state(false);
    }
}

// A first start names the port the game must send to and where the
// controller is registered, under the receiver's own notice.
void MainWindow::_show_first_start_hint()
{
    if (!_first_start_hint_pending) {
        return;
    }
    // Cleared before the text is set, so later status events leave the footer message alone.
    _first_start_hint_pending = false;
    const QString hint = QStringLiteral("First start: set Forza's Data Out to this PC's IP and port {port}, then "
                                        "register your DualSense on SELECT DUALSENSE.");
    state.footer.message =
        ui_code_text(hint, interface_languages(state).main, {{QStringLiteral("port"), QString::number(state.udp_port)}})
            .toStdString();
}

void MainWindow::_check_telemetry_timeout()
{
    // A gap equal to the limit already counts as a timeout: with a limit of 2 seconds and the last
    // packet at 10.0, the check returns at 11.9 and goes on at 12.0.
    if (state.packet_status != PacketStatus::RECEIVING || _last_packet_event_at <= 0.0 ||
        clock_.now_seconds() - _last_packet_event_at < _telemetry_timeout_seconds) {
        return;
    }
    // Leaving RECEIVING makes the guard above return on the following empty ticks, so the message
    // is written once per loss. It also stops the fast, normal and debug HUD ticks.
    state.packet_status = PacketStatus::WAITING;
    const TelemetryState& telemetry = state.telemetry;
    const std::string parser = telemetry.last_parser_name.empty() ? "--" : telemetry.last_parser_name;
    state.footer.message = TIMEOUT_MESSAGE;
    state.footer.details = "Packets: " + std::to_string(telemetry.packet_count) + "   Last parser: " + parser +
                           "   UDP receiver: listening on " + std::to_string(state.udp_port);
    refresh_shell_state(true);
}

void MainWindow::_poll_dualsense_input_receiver()
{
    // The companion bridge's late start-up failure, or its end while running,
    // rides on this tick; the check never blocks.
    _check_sound_to_haptic_late_exit();
    const std::vector<DualSenseInputEvent> events = dualsense_input_receiver->poll(MAX_EVENTS_PER_POLL);
    if (events.empty()) {
        return;
    }
    // The flags gather what the batch needs, so many events cause at most one page rebuild and one
    // shell refresh.
    bool render_requested = false;
    bool refresh_requested = false;
    for (const DualSenseInputEvent& event : events) {
        // An input event without values is skipped; as absent fields count as 0, it would
        // otherwise show both triggers as released.
        if (event.kind == DUALSENSE_INPUT_EVENT_INPUT && !event.values.empty()) {
            _update_dualsense_footer_from_status(event);
            // The call stands left of the || on purpose: with the flag first, a true value would
            // skip the call and the buttons of later events in the batch would go unhandled.
            render_requested = _handle_dualsense_button_status(event.values, event.received_at) || render_requested;
            refresh_requested = true;
        } else if (event.kind == DUALSENSE_INPUT_EVENT_ERROR) {
            state.footer.details = event.message;
            refresh_requested = true;
        }
    }
    if (render_requested) {
        // A controller shortcut is the player acting: its footer may replace
        // a held notice.
        state.footer.release_notice();
        _render_content();
    }
    if (refresh_requested) {
        refresh_shell_state(false);
    }
}

void MainWindow::_check_sound_to_haptic_late_exit()
{
    std::optional<SoundToHapticResult> exited = sound_to_haptic_runtime->take_late_startup_exit();
    if (!exited) {
        // Killed or crashed later on: the page must not go on showing it running.
        exited = sound_to_haptic_runtime->take_exit_while_running();
    }
    if (!exited) {
        return;
    }
    // The state is changed before the rebuild, because the page is drawn from it.
    state.mark_sound_to_haptic_running(false, exited->details);
    _render_content();
    refresh_shell_state();
}

// The device state keeps percentages within 0 to 100, while the footer gets the values as
// received: a leftPct of 104 is stored as 100 but printed as 104.0%. Redrawing is left to the
// caller.
void MainWindow::_update_dualsense_footer_from_status(const DualSenseInputEvent& event)
{
    const double left_pct = status_number(event.values, "leftPct");
    const double right_pct = status_number(event.values, "rightPct");
    const std::int64_t left_raw = round_half_even_to_int(status_number(event.values, "left"));
    const std::int64_t right_raw = round_half_even_to_int(status_number(event.values, "right"));
    DualSenseDeviceState& device = state.dualsense_device;
    device.left_trigger_percent = std::clamp(left_pct, 0.0, 100.0);
    device.right_trigger_percent = std::clamp(right_pct, 0.0, 100.0);
    device.last_input_at = std::max(0.0, event.received_at);
    state.footer.primary =
        dualsense_footer_line(left_pct, left_raw, right_pct, right_raw, state.telemetry.drift_hud.score);
}

// The three HUD ticks differ only in the overlay group they pass on; the event group is synced
// from _poll_telemetry_receiver. Outside RECEIVING they do not touch the windows.
void MainWindow::_sync_fast_hud_overlays()
{
    if (state.packet_status == PacketStatus::RECEIVING) {
        sync_hud_windows(fast_hud_overlays);
    }
}

void MainWindow::_sync_normal_hud_overlays()
{
    if (state.packet_status == PacketStatus::RECEIVING) {
        sync_hud_windows(normal_hud_overlays);
    }
}

void MainWindow::_sync_debug_hud_overlays()
{
    if (state.packet_status == PacketStatus::RECEIVING) {
        sync_hud_windows(debug_hud_overlays);
    }
}

}  // namespace orv
