// The options page's operations: the telemetry relay, the DSX output and its
// audio device, and the entries of the scale, language, shortcut and update
// cards.
#include "shell/main_window.h"

#include "common/qt_text.h"
#include "shell/interface_languages.h"
#include "shell/texts/ui_texts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

namespace {

constexpr const char* DSX_DISABLED_RESET_SOURCE = "DSX bridge disabled";

// The wait cursor while a device scan blocks the window's thread.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The pages hand a pressed button over as a QVariant holding a QWidget*.
QWidget* pressed_button(const QVariant& argument)
{
    return argument.value<QWidget*>();
}

std::string text_of(const QVariant& argument)
{
    return argument.toString().toStdString();
}

// A device name as a menu entry: "&" would otherwise mark a shortcut letter.
QString menu_entry_text(const std::string& device)
{
    return qt_text(device).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void toggle_telemetry_relay(MainWindow& window)
{
    window.state.toggle_telemetry_relay();
    window._apply_bridge_result(window.engine->apply_telemetry_relay());
    window._render_content();
    window.refresh_shell_state();
}

void apply_telemetry_relay(MainWindow& window)
{
    window.state.apply_telemetry_relay();
    const BridgeResult result = window.engine->apply_telemetry_relay();
    window._apply_bridge_result(result);
    // A relay aimed at the app's own input was just switched off: the card
    // must not go on saying "on".
    if (result.changed) {
        window._render_content();
    }
    window.refresh_shell_state();
}

void toggle_dsx_bridge(MainWindow& window)
{
    // The release goes out while the bridge is still on: once it is off the
    // engine bridge no longer talks to DSX, and DSX would keep the last
    // trigger resistance.
    if (window.state.options.dsx_bridge_enabled) {
        window._apply_bridge_result(window.engine->reset_triggers(DSX_DISABLED_RESET_SOURCE));
    }
    window.state.toggle_dsx_bridge();
    window._apply_bridge_result(window.engine->apply_external_output_settings());
    window._render_content();
    window.refresh_shell_state();
}

// A change of the output settings the output server must be handed.
void change_external_output(MainWindow& window, void (AppState::*change)())
{
    (window.state.*change)();
    window._apply_bridge_result(window.engine->apply_external_output_settings());
    window._render_content();
    window.refresh_shell_state();
}

// A field's text stored once its editing finished; the page stays as it is.
PageCallbacks::mapped_type stored_text(MainWindow& window, void (AppState::*set)(std::string_view))
{
    return [&window, set](const QVariant& argument) {
        (window.state.*set)(text_of(argument));
        window.refresh_shell_state();
    };
}

// An operation without an argument.
PageCallbacks::mapped_type action(MainWindow& window, void (*operation)(MainWindow&))
{
    return [&window, operation](const QVariant&) { operation(window); };
}

void add_relay_callbacks(PageCallbacks& callbacks, MainWindow& window)
{
    callbacks[QStringLiteral("telemetry_relay_toggle")] = action(window, toggle_telemetry_relay);
    callbacks[QStringLiteral("telemetry_relay_host_value")] =
        stored_text(window, &AppState::set_telemetry_relay_host);
    callbacks[QStringLiteral("telemetry_relay_port_value")] =
        stored_text(window, &AppState::set_telemetry_relay_port);
    callbacks[QStringLiteral("telemetry_relay_apply")] = action(window, apply_telemetry_relay);
}

void add_dsx_callbacks(PageCallbacks& callbacks, MainWindow& window)
{
    callbacks[QStringLiteral("dsx_bridge_toggle")] = action(window, toggle_dsx_bridge);
    callbacks[QStringLiteral("dsx_host_value")] = stored_text(window, &AppState::set_dsx_host);
    callbacks[QStringLiteral("dsx_port_value")] = stored_text(window, &AppState::set_dsx_port);
    callbacks[QStringLiteral("dsx_audio_toggle")] = [&window](const QVariant&) {
        change_external_output(window, &AppState::toggle_dsx_audio_export);
    };
    callbacks[QStringLiteral("dsx_audio_device_select")] = [&window](const QVariant& argument) {
        window._request_dsx_audio_device_select(pressed_button(argument));
    };
    // The slider's value is stored as it moves; its "%" field and the output
    // server follow with Apply.
    callbacks[QStringLiteral("dsx_audio_volume_value")] = [&window](const QVariant& argument) {
        window.state.set_dsx_audio_volume(argument.toDouble());
        window.refresh_shell_state();
    };
    callbacks[QStringLiteral("dsx_audio_volume_apply")] = [&window](const QVariant&) {
        change_external_output(window, &AppState::apply_dsx_audio_volume);
    };
}

void add_shortcut_callbacks(PageCallbacks& callbacks, MainWindow& window)
{
    for (const QString& kind : {QStringLiteral("preset"), QStringLiteral("hud")}) {
        callbacks[kind + QStringLiteral("_shortcut_capture")] = [&window, kind](const QVariant&) {
            window._begin_gamepad_shortcut_capture(kind);
        };
        callbacks[kind + QStringLiteral("_shortcut_apply")] = [&window, kind](const QVariant&) {
            window._apply_gamepad_shortcut(kind);
        };
        callbacks[kind + QStringLiteral("_shortcut_delete")] = [&window, kind](const QVariant&) {
            window._delete_gamepad_shortcut(kind);
        };
    }
}

void add_preference_callbacks(PageCallbacks& callbacks, MainWindow& window)
{
    callbacks[QStringLiteral("language_main")] = [&window](const QVariant& argument) {
        window._show_main_ui_language_menu(pressed_button(argument));
    };
    callbacks[QStringLiteral("language_tooltip")] = [&window](const QVariant& argument) {
        window._show_tooltip_language_menu(pressed_button(argument));
    };
    callbacks[QStringLiteral("main_ui_scale_value")] = [&window](const QVariant& argument) {
        window._set_main_ui_scale(argument.toLongLong());
    };
    callbacks[QStringLiteral("update_check")] = [&window](const QVariant&) { window._check_for_updates(); };
}

void choose_dsx_audio_device(MainWindow& window, const std::string& device)
{
    AppState& state = window.state;
    if (device == state.options.dsx_audio_device) {
        state.footer.message = "DSX audio output device unchanged.";
        state.footer.details = "Output device: " + device;
        return;
    }
    state.set_dsx_audio_device(device);
    window._apply_bridge_result(window.engine->apply_external_output_settings());
}

QMenu* device_menu(QWidget* parent, const std::vector<std::string>& devices, const std::string& chosen,
                   const QString& language)
{
    auto* menu = new QMenu(parent);
    menu->addAction(ui_text(QStringLiteral("Audio Output Device Select"), language))->setEnabled(false);
    menu->addSeparator();
    for (const std::string& device : devices) {
        QAction* entry = menu->addAction(menu_entry_text(device));
        entry->setCheckable(true);
        entry->setChecked(device == chosen);
        entry->setData(qt_text(device));
    }
    return menu;
}

}  // namespace

PageCallbacks MainWindow::_option_callbacks()
{
    PageCallbacks callbacks;
    add_preference_callbacks(callbacks, *this);
    add_shortcut_callbacks(callbacks, *this);
    add_relay_callbacks(callbacks, *this);
    add_dsx_callbacks(callbacks, *this);
    return callbacks;
}

void MainWindow::_request_dsx_audio_device_select(QWidget* button)
{
    // Taken before the scan, which blocks the window while the button is
    // still the page's.
    const QPoint at =
        button != nullptr ? button->mapToGlobal(button->rect().bottomLeft()) : mapToGlobal(rect().center());
    state.request_dsx_audio_device_select();
    AudioOutputDevicesResult scanned;
    {
        const WaitCursor wait;
        scanned = engine->refresh_dsx_audio_output_devices();
    }
    _apply_bridge_result(scanned.result);
    if (scanned.devices.empty()) {
        refresh_shell_state();
        return;
    }
    const std::unique_ptr<QMenu> menu(
        device_menu(this, scanned.devices, state.options.dsx_audio_device, interface_languages(state).main));
    const QAction* chosen = dialogs().exec_menu(*menu, at);
    if (chosen != nullptr && chosen->data().isValid()) {
        choose_dsx_audio_device(*this, chosen->data().toString().toStdString());
        _render_content();
    }
    refresh_shell_state();
}

}  // namespace orv
