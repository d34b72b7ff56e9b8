// The controller's two shortcuts (User 2 preset, HUD hide-all), their
// capture, and the language and scale choices of the options page.
#include "shell/main_window.h"

#include "shell/dualsense_combo.h"
#include "shell/interface_languages.h"
#include "shell/startup_scale.h"
#include "shell/texts/ui_texts.h"
#include "state/state_tables.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace orv {

namespace {

// Turns controller status reports into either a capture of a new shortcut or the firing of a
// stored one, and applies the language and scale choices. A capture runs in stages: begin arms it,
// each status may enlarge the candidate, finish puts the candidate into the pending text, and only
// apply turns pending into the stored combination and saves it. Firing and capturing share the
// last seen combination, which keeps buttons that are still held from triggering anything twice. A
// scale change is saved first and then needs a restart, while a language change is drawn at once.
constexpr int CAPTURE_SETTLE_MS = 360;
// Least time between two firings, shared by both shortcuts. After one at 10.00 s, a new
// combination at 10.40 s is ignored and one at 10.60 s is accepted.
constexpr double SHORTCUT_GUARD_SECONDS = 0.55;
// This text and the mark below both end in "...", which _apply_gamepad_shortcut tests to tell an
// unfinished capture from a real combination. Changing either ending breaks that test.
const QString CAPTURE_WAITING = QStringLiteral("Hold DualSense shortcut...");
const QString PENDING_MARK = QStringLiteral(" ...");

bool is_shortcut_kind(const QString& kind)
{
    return kind == QLatin1String("preset") || kind == QLatin1String("hud");
}

QString other_kind(const QString& kind)
{
    // Anything but "preset" gives "preset", so the kind has to pass is_shortcut_kind first.
    return kind == QLatin1String("preset") ? QStringLiteral("hud") : QStringLiteral("preset");
}

// Stored text goes through the same normalizer as the controller's combination, so the two can be
// compared as plain strings.
QString normalized(const std::string& combo)
{
    return normalize_dualsense_combo_text(QString::fromStdString(combo));
}

bool is_preset_name_text(const std::string& name)
{
    return std::find(PRESET_NAMES.begin(), PRESET_NAMES.end(), name) != PRESET_NAMES.end();
}

}  // namespace

// The stored and pending combination and the capture flag of one shortcut.
struct MainWindow::ShortcutFields {
    // These are references into state.options: writing through a ShortcutFields changes the state
    // directly, and a copy of the struct still points at the same fields.
    std::string& combo;
    std::string& pending;
    bool& capture_active;
};

// An unknown kind falls through to the preset fields, so callers check the kind before they write.
MainWindow::ShortcutFields MainWindow::shortcut_fields(const QString& kind)
{
    OptionState& options = state.options;
    if (kind == QLatin1String("hud")) {
        return {options.hud_shortcut_combo, options.hud_shortcut_pending_combo, options.hud_shortcut_capture_active};
    }
    return {options.preset_shortcut_combo, options.preset_shortcut_pending_combo,
            options.preset_shortcut_capture_active};
}

QString MainWindow::_gamepad_shortcut_label(const QString& kind)
{
    return kind == QLatin1String("hud") ? QStringLiteral("HUD ON/OFF") : QStringLiteral("Preset");
}

// Returns true when the page has to be rendered again. An active capture takes the whole status,
// so no shortcut fires while the user is choosing one.
bool MainWindow::_handle_dualsense_button_status(const DualSenseInputValues& status, double received_at)
{
    const QString combo = normalize_dualsense_combo_text(dualsense_combo_from_status(status));
    if (is_shortcut_kind(_gamepad_shortcut_capture_kind)) {
        return grow_capture_candidate(combo);
    }
    // A shortcut fires on the change to its combination, not for as long as it is held. The empty
    // check matters too: with no buttons pressed the combination is empty and would otherwise
    // match a shortcut set to none.
    const bool fresh = !combo.isEmpty() && combo != _gamepad_shortcut_previous_combo &&
                       received_at - _gamepad_shortcut_last_triggered_at >= SHORTCUT_GUARD_SECONDS;
    if (fresh && combo == normalized(state.options.preset_shortcut_combo)) {
        _gamepad_shortcut_last_triggered_at = received_at;
        _gamepad_shortcut_previous_combo = combo;
        _toggle_user2_preset_shortcut();
        return true;
    }
    if (fresh && combo == normalized(state.options.hud_shortcut_combo)) {
        _gamepad_shortcut_last_triggered_at = received_at;
        _gamepad_shortcut_previous_combo = combo;
        state.toggle_hud_shortcut_visibility();
        // The HUD windows are synced here so that they hide or show with the press instead of
        // waiting for a later tick.
        for (const std::unique_ptr<HudWindowHandle>& hud : hud_overlays) {
            hud->sync_to_state();
        }
        return true;
    }
    // Recorded even when nothing fired. Releasing the buttons stores an empty combination, which
    // makes the same shortcut fresh again, and a press rejected by the time guard is stored as
    // well, so holding it past the guard does not fire it late.
    _gamepad_shortcut_previous_combo = combo;
    return false;
}

// While capturing, the largest combination held wins: releasing buttons one
// by one never shrinks it.
bool MainWindow::grow_capture_candidate(const QString& combo)
{
    // With a two-button candidate, a single remaining button is rejected as smaller, while a
    // different pair replaces it because only a lower count is refused. A repeat of the candidate
    // also stops here and so does not restart the timer below.
    if (combo.isEmpty() || combo == _gamepad_shortcut_capture_candidate ||
        dualsense_combo_part_count(combo) < dualsense_combo_part_count(_gamepad_shortcut_capture_candidate)) {
        return false;
    }
    _gamepad_shortcut_capture_candidate = combo;
    shortcut_fields(_gamepad_shortcut_capture_kind).pending = (combo + PENDING_MARK).toStdString();
    // Each accepted change starts the settle time afresh, so it runs out only after the
    // combination has stopped changing for 360 ms.
    _gamepad_shortcut_capture_timer.start(CAPTURE_SETTLE_MS);
    return true;
}

// Switches to User 2 and back. From Base, the first press stores Base as the return preset and
// selects User 2; the next press reads it and selects Base again.
void MainWindow::_toggle_user2_preset_shortcut()
{
    OptionState& options = state.options;
    // A selected preset that is not in the table counts as Base, so an unknown name is never
    // stored as the one to return to.
    const std::string current = is_preset_name_text(state.selected_preset) ? state.selected_preset : "Base";
    std::string target = "User 2";
    if (current == "User 2") {
        const std::string& back = options.preset_shortcut_return_preset;
        // A return preset of User 2 would make the toggle stay where it is, so that value and
        // unknown names fall back to Base.
        target = is_preset_name_text(back) && back != "User 2" ? back : "Base";
    } else {
        options.preset_shortcut_return_preset = current;
    }
    state.set_preset(target);
    state.footer.message = "DualSense shortcut preset: " + current + " -> " + target;
    state.footer.details = "Shortcut " + options.preset_shortcut_combo + " toggles User 2 for quick tuning.";
    sync_hud_windows(event_hud_overlays);
}

void MainWindow::_begin_gamepad_shortcut_capture(const QString& kind)
{
    if (!is_shortcut_kind(kind)) {
        return;
    }
    // Both shortcuts are reset first, so at most one capture is active and an unfinished or
    // unapplied text of the other goes back to its stored combination.
    for (const QString& each : {QStringLiteral("preset"), QStringLiteral("hud")}) {
        ShortcutFields fields = shortcut_fields(each);
        fields.capture_active = false;
        fields.pending = fields.combo;
    }
    ShortcutFields chosen = shortcut_fields(kind);
    chosen.capture_active = true;
    chosen.pending = CAPTURE_WAITING.toStdString();
    _gamepad_shortcut_capture_kind = kind;
    // A larger candidate left from an earlier capture would reject every smaller combination held
    // now, and a timer still running would cut into this capture.
    _gamepad_shortcut_capture_candidate.clear();
    _gamepad_shortcut_capture_timer.stop();
    state.footer.message = (_gamepad_shortcut_label(kind) + QStringLiteral(" shortcut capture is waiting.")).toStdString();
    state.footer.details = "Hold the DualSense button combination for a moment, then press Apply.";
    _render_content();
    refresh_shell_state();
}

// Moves the candidate into the pending text only; the stored combination stays in force until
// Apply. Does nothing when no capture is active, for instance after a delete ended it.
void MainWindow::_finish_gamepad_shortcut_capture()
{
    // A copy, because the member is cleared below while the kind is still needed for the footer
    // text.
    const QString kind = _gamepad_shortcut_capture_kind;
    if (!is_shortcut_kind(kind) || !shortcut_fields(kind).capture_active) {
        return;
    }
    const QString combo = normalize_dualsense_combo_text(_gamepad_shortcut_capture_candidate);
    ShortcutFields fields = shortcut_fields(kind);
    fields.pending = combo.toStdString();
    fields.capture_active = false;
    _gamepad_shortcut_capture_kind.clear();
    _gamepad_shortcut_capture_candidate.clear();
    // Still held: it must not fire a shortcut the moment the capture ends.
    _gamepad_shortcut_previous_combo = combo;
    state.footer.message = QStringLiteral("Captured %1 shortcut: %2").arg(_gamepad_shortcut_label(kind), combo).toStdString();
    state.footer.details = "Press Apply to store this shortcut.";
    _render_content();
    refresh_shell_state();
}

void MainWindow::_apply_gamepad_shortcut(const QString& kind)
{
    if (!is_shortcut_kind(kind)) {
        return;
    }
    const QString label = _gamepad_shortcut_label(kind);
    ShortcutFields fields = shortcut_fields(kind);
    // The text is tested as well as the flag, so a waiting prompt or a marked candidate can never
    // be stored as a shortcut.
    if (fields.capture_active || QString::fromStdString(fields.pending).trimmed().endsWith(QStringLiteral("..."))) {
        state.footer.message = (label + QStringLiteral(" shortcut capture is still active.")).toStdString();
        state.footer.details =
            "Release the buttons for a moment, then press Apply after the captured shortcut appears.";
        refresh_shell_state();
        return;
    }
    // An empty pending text leaves the stored shortcut alone; removing one goes through
    // _delete_gamepad_shortcut.
    const QString combo = normalized(fields.pending);
    if (combo.isEmpty()) {
        state.footer.message = (label + QStringLiteral(" shortcut was not changed.")).toStdString();
        state.footer.details = "Click the shortcut field and hold a DualSense button combination, or press Delete.";
        refresh_shell_state();
        return;
    }
    const QString other = other_kind(kind);
    // One combination may belong to one shortcut only. The status handler compares the preset
    // shortcut first, so with both set alike the HUD shortcut would never fire.
    const bool other_cleared = normalized(shortcut_fields(other).combo) == combo;
    if (other_cleared) {
        clear_shortcut_fields(other);
    }
    // Stored before end_shortcut_capture, which works out preset_shortcut_enabled from the preset
    // combination.
    fields.combo = combo.toStdString();
    fields.pending = combo.toStdString();
    fields.capture_active = false;
    end_shortcut_capture(combo);
    state.apply_gamepad_shortcut(kind.toStdString(), combo.toStdString());
    state.mark_unsaved_changes();
    QString details = QStringLiteral("Shortcut: %1.").arg(combo);
    if (other_cleared) {
        details += QStringLiteral(" The previous %1 assignment was set to None.").arg(_gamepad_shortcut_label(other));
    }
    _save_current_settings(label + QStringLiteral(" shortcut saved"), details);
    _render_content();
    refresh_shell_state();
}

void MainWindow::_delete_gamepad_shortcut(const QString& kind)
{
    if (!is_shortcut_kind(kind)) {
        return;
    }
    clear_shortcut_fields(kind);
    // Only a capture of this same shortcut is ended; one running for the other shortcut goes on.
    if (_gamepad_shortcut_capture_kind == kind) {
        _gamepad_shortcut_capture_kind.clear();
        _gamepad_shortcut_capture_candidate.clear();
        _gamepad_shortcut_capture_timer.stop();
    }
    state.clear_gamepad_shortcut(kind.toStdString());
    state.mark_unsaved_changes();
    _save_current_settings(_gamepad_shortcut_label(kind) + QStringLiteral(" shortcut deleted"),
                           QStringLiteral("Shortcut: None."));
    _render_content();
    refresh_shell_state();
}

// Empties a shortcut; an emptied HUD shortcut shows the HUD windows again, so
// they are never left hidden without a way to bring them back.
void MainWindow::clear_shortcut_fields(const QString& kind)
{
    ShortcutFields fields = shortcut_fields(kind);
    fields.combo.clear();
    fields.pending.clear();
    fields.capture_active = false;
    // Must follow the clearing above, since the flag is derived from the preset combination.
    // Clearing the HUD shortcut leaves its value in step too.
    state.options.preset_shortcut_enabled = !state.options.preset_shortcut_combo.empty();
    if (kind == QLatin1String("hud")) {
        state.hud.shortcut_hidden = false;
    }
}

// Ends whichever capture is running, whatever its kind. The stored combination becomes the last
// seen one, so buttons still held while Apply is pressed do not fire the new shortcut.
void MainWindow::end_shortcut_capture(const QString& stored_combo)
{
    state.options.preset_shortcut_enabled = !state.options.preset_shortcut_combo.empty();
    _gamepad_shortcut_capture_kind.clear();
    _gamepad_shortcut_capture_candidate.clear();
    _gamepad_shortcut_previous_combo = stored_combo;
    _gamepad_shortcut_capture_timer.stop();
}

// Languages.

void MainWindow::_show_main_ui_language_menu(QWidget* button)
{
    show_language_menu(button, QStringLiteral("Main UI Language"), MAIN_UI_LANGUAGES, state.options.main_ui_language,
                       [this](const std::string& code) { _set_main_ui_language(code); });
}

void MainWindow::_show_tooltip_language_menu(QWidget* button)
{
    show_language_menu(button, QStringLiteral("Tooltip Language"), TOOLTIP_LANGUAGES, state.options.tooltip_language,
                       [this](const std::string& code) { _set_tooltip_language(code); });
}

// The array size is deduced from the language table passed in. The template is defined in this
// source file, so a caller in another one would need the definition moved to the header.
template <std::size_t N>
void MainWindow::show_language_menu(QWidget* button, const QString& header,
                                    const std::array<std::string_view, N>& codes, const std::string& current,
                                    const std::function<void(const std::string&)>& choose)
{
    QMenu menu(this);
    // A disabled entry serves as the menu's title. It carries no data, which the check after the
    // menu relies on.
    menu.addAction(ui_text(header, interface_languages(state).main))->setEnabled(false);
    menu.addSeparator();
    for (const std::string_view code : codes) {
        QAction* entry = menu.addAction(language_menu_entry(code));
        entry->setCheckable(true);
        entry->setChecked(code == current);
        // The entry keeps the language code as data, apart from its visible text. The length is
        // passed along because a string_view need not end in a null character.
        entry->setData(QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())));
    }
    // Without a button the menu opens at the screen's origin, (0, 0).
    const QPoint at = button != nullptr ? button->mapToGlobal(button->rect().bottomLeft()) : QPoint();
    if (QAction* chosen = dialogs().exec_menu(menu, at); chosen != nullptr && chosen->data().isValid()) {
        choose(chosen->data().toString().toStdString());
    }
}

void MainWindow::_set_main_ui_language(const std::string& code)
{
    state.set_main_ui_language(code);
    _render_content();
    refresh_shell_state();
}

void MainWindow::_set_tooltip_language(const std::string& code)
{
    state.set_tooltip_language(code);
    _render_content();
    refresh_shell_state();
}

// Scale.

void MainWindow::_set_main_ui_scale(std::int64_t scale)
{
    // Normalized before the comparison, so a value that comes out as the current scale asks for no
    // restart, and the dialog names the scale that will really be set.
    const std::int64_t target = normalize_main_ui_scale(scale);
    const std::int64_t current = state.options.main_ui_scale;
    if (target == current) {
        state.footer.message = "Main UI scale is already " + std::to_string(target) + "%.";
        state.footer.details = "No restart is required.";
        refresh_shell_state();
        return;
    }
    const bool restart = dialogs().confirm_ok_cancel(
        QStringLiteral("Restart Required"),
        QStringLiteral("Changing the main UI scale requires restarting the app.\n\nThe app will close briefly and "
                       "reopen with Main UI Scale %1%.\n\nApply this scale and restart now?")
            .arg(target),
        true);
    // Nothing has been written to the state yet, so rendering again puts the page back to the
    // current scale.
    if (!restart) {
        state.footer.message = "Main UI scale change cancelled.";
        state.footer.details = "Current Main UI Scale remains " + std::to_string(current) + "%.";
        _render_content();
        refresh_shell_state();
        return;
    }
    state.set_main_ui_scale(static_cast<double>(target));
    // Saved before the restart so that the restarted app can find the new scale in its settings.
    // If saving fails the app stays open, with the new scale held in the state only.
    if (!_save_current_settings(QStringLiteral("Main UI scale saved"),
                                QStringLiteral("Restarting the app to apply the selected scale."))) {
        refresh_shell_state();
        return;
    }
    // A restart function given in the options takes the place of the window's own. The window
    // closes only after the restart succeeded, so a failure leaves the user with a running app.
    if (options_.restart_app ? options_.restart_app() : _restart_app()) {
        close();
        return;
    }
    state.footer.message = "Main UI scale saved, but restart failed.";
    state.footer.details = "Please close and reopen the app manually to apply the selected scale.";
    _render_content();
    refresh_shell_state();
}

}  // namespace orv
