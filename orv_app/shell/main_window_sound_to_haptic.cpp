// The sound-to-haptic page's operations: scan and register the capture
// source, set the filter values, start and stop the bridge.
#include "shell/main_window.h"

#include "common/qt_text.h"
#include "settings_model/text_case.h"

#include <QString>

#include <string>

namespace orv {

// Connects the sound-to-haptic page to the state and to the runtime that runs the bridge. A scan
// fills the candidates, a selection highlights one, and saving or starting registers the
// highlighted source. Slider moves change only the state; a running bridge gets the new values
// when Apply starts it again. Start and Apply clear the unsaved mark only when the bridge accepted
// the values or was not running. Operations other than the sliders end by rendering the page and
// refreshing the shell.
PageCallbacks MainWindow::_sound_to_haptic_callbacks()
{
    PageCallbacks callbacks;
    callbacks[QStringLiteral("refresh")] = [this](const QVariant&) { _request_sound_to_haptic_refresh(); };
    callbacks[QStringLiteral("select_capture")] = [this](const QVariant& name) {
        _select_sound_to_haptic_capture(name.toString());
    };
    callbacks[QStringLiteral("save_capture")] = [this](const QVariant&) { _request_sound_to_haptic_save_capture(); };
    callbacks[QStringLiteral("start")] = [this](const QVariant&) { _request_sound_to_haptic_start(); };
    callbacks[QStringLiteral("stop")] = [this](const QVariant&) { _request_sound_to_haptic_stop(); };
    callbacks[QStringLiteral("apply")] = [this](const QVariant&) { _request_sound_to_haptic_apply(); };
    // The sliders change the state as they move; the page is not rebuilt
    // under them.
    const auto filter_setter = [this](void (AppState::*set)(double), double scale) {
        // The setter and the factor are captured by value, because the callback outlives this
        // function's locals.
        return [this, set, scale](const QVariant& value) {
            (state.*set)(value.toDouble() * scale);
            refresh_shell_state();
        };
    };
    callbacks[QStringLiteral("master_gain")] = filter_setter(&AppState::set_sound_to_haptic_master_gain, 1.0);
    callbacks[QStringLiteral("low_volume_cut")] = filter_setter(&AppState::set_sound_to_haptic_low_volume_cut, 1.0);
    // The slider counts in steps of 1000 Hz: a value of 3 is stored as 3000.
    callbacks[QStringLiteral("high_cut_hz_step")] = filter_setter(&AppState::set_sound_to_haptic_high_cut_hz, 1000.0);
    callbacks[QStringLiteral("dynamic_boost")] = filter_setter(&AppState::set_sound_to_haptic_dynamic_boost, 1.0);
    return callbacks;
}

void MainWindow::_request_sound_to_haptic_refresh()
{
    const SoundToHapticResult result = sound_to_haptic_runtime->list_capture_devices();
    if (result.ok) {
        state.set_sound_to_haptic_capture_candidates(result.devices, result.details);
    } else {
        // A failed scan empties the list, so the page does not go on offering devices from an
        // earlier scan.
        state.set_sound_to_haptic_capture_candidates({}, result.details);
        state.footer.message = "Sound to Haptic device scan failed.";
        state.footer.details = result.details;
    }
    _render_content();
    refresh_shell_state();
}

// Changes the selection without saving any settings; the source is registered by the save button
// or by a start.
void MainWindow::_select_sound_to_haptic_capture(const QString& name)
{
    state.select_sound_to_haptic_capture_device(name.toStdString());
    _render_content();
    refresh_shell_state();
}

void MainWindow::_request_sound_to_haptic_save_capture()
{
    // Only a source highlighted now is registered by this press; an empty
    // highlight leaves an earlier registration in place and the state's
    // "not saved" footer, which a save and a "registered" box would contradict.
    const bool registering = !trim_ascii(state.sound_to_haptic.highlighted_capture_device).empty();
    // The highlight was judged before this call, so the decision rests on what was highlighted
    // when the button was pressed.
    state.save_sound_to_haptic_capture_device();
    // Read after the state has taken the source over, so the message names the source now
    // registered and not an earlier one.
    const QString name = qt_text(state.sound_to_haptic.capture_device);
    if (registering && !name.isEmpty()) {
        _save_current_settings(QStringLiteral("Sound to Haptic capture saved to settings"),
                               QStringLiteral("Capture source: %1.").arg(name));
        dialogs().show_information(
            QStringLiteral("Sound To Haptic Capture Saved"),
            QStringLiteral("The following playback capture source has been registered:\n\n") + name);
    }
    _render_content();
    refresh_shell_state();
}

void MainWindow::_request_sound_to_haptic_start()
{
    SoundToHapticState& sound = state.sound_to_haptic;
    const std::string highlighted(trim_ascii(sound.highlighted_capture_device));
    // A source that is highlighted but not yet registered is taken over first, because the runtime
    // reads its source from the state passed to start. An empty highlight keeps the registered
    // source.
    if (!highlighted.empty() && highlighted != sound.capture_device) {
        state.save_sound_to_haptic_capture_device();
    }
    const SoundToHapticResult result = sound_to_haptic_runtime->start(state);
    // The running mark follows the result, so a failed start shows the page as stopped, with the
    // reason in the details.
    state.mark_sound_to_haptic_running(result.ok, result.details);
    if (result.ok) {
        // Cleared and saved after a successful start only; a failed one leaves the changed values
        // marked as unsaved.
        sound.settings_dirty = false;
        _save_current_settings(QStringLiteral("Sound to Haptic started"), qt_text(result.details));
    }
    _render_content();
    refresh_shell_state();
}

void MainWindow::_request_sound_to_haptic_stop()
{
    const SoundToHapticResult result = sound_to_haptic_runtime->stop();
    // The page is set to stopped whatever the result says; only its details text is passed on.
    state.mark_sound_to_haptic_running(false, result.details);
    _render_content();
    refresh_shell_state();
}

// Makes changed filter values take effect: a running bridge is started again with them, while a
// stopped one only has them saved for its next start.
void MainWindow::_request_sound_to_haptic_apply()
{
    SoundToHapticState& sound = state.sound_to_haptic;
    if (sound_to_haptic_runtime->is_running()) {
        // The bridge takes its filter values on its command line only.
        const SoundToHapticResult result = sound_to_haptic_runtime->start(state);
        // If the new start fails, the page shows the bridge as stopped and the values stay marked
        // as changed.
        state.mark_sound_to_haptic_running(result.ok, result.details);
        if (result.ok) {
            sound.settings_dirty = false;
        }
    } else {
        sound.last_result = "Sound To Haptic settings are ready.";
        state.footer.message = "Sound to Haptic settings applied.";
        state.footer.details = "Start Sound Haptic to use the saved capture source with these filter values.";
        sound.settings_dirty = false;
    }
    // Reached from both branches, even after a failed start, so the filter values are kept in
    // either case. The details come from the footer as the branch above left it.
    _save_current_settings(QStringLiteral("Sound to Haptic settings saved"), qt_text(state.footer.details));
    _render_content();
    refresh_shell_state();
}

}  // namespace orv
