// The sidebar's game, preset and copy-preset menus and their confirmations.
#include "shell/main_window.h"

#include "shell/interface_languages.h"
#include "shell/sidebar_menus.h"
#include "shell/texts/ui_texts.h"

#include <QMenu>

namespace orv {

namespace {

// Gives the menu's corner in screen coordinates. The bottom row of a 30 pixel high button is y =
// 29, so the menu opens right at its lower edge; without a button the point is 0, 0.
QPoint below(const QWidget* button)
{
    return button != nullptr ? button->mapToGlobal(button->rect().bottomLeft()) : QPoint();
}

}  // namespace

void MainWindow::_show_game_menu(QWidget* button)
{
    // The menu has this window as parent, but the unique_ptr deletes it on return, so menus do not
    // pile up on the window.
    const std::unique_ptr<QMenu> menu = build_game_menu(state, interface_languages(state).main, this);
    const MenuChoice choice = menu_choice(dialogs().exec_menu(*menu, below(button)));
    if (!choice.game) {
        return;
    }
    // The mode is stored before the theme and the page are redone, so both follow the new game.
    state.set_game_mode(*choice.game);
    _apply_game_theme();
    _render_content();
    refresh_shell_state();
}

void MainWindow::_show_preset_menu(QWidget* button)
{
    const std::unique_ptr<QMenu> menu = build_preset_menu(state, interface_languages(state).main, this);
    const MenuChoice choice = menu_choice(dialogs().exec_menu(*menu, below(button)));
    // An empty name means no preset was picked, and neither state nor page is touched.
    if (choice.preset.empty()) {
        return;
    }
    state.set_preset(choice.preset);
    _render_content();
    refresh_shell_state();
}

// Handles two choices from one menu: copying another preset's values into the current one, or
// restoring the current preset's original settings. Both overwrite values, so each asks first.
void MainWindow::_show_load_preset_menu(QWidget* button)
{
    const QString language = interface_languages(state).main;
    const std::unique_ptr<QMenu> menu = build_copy_preset_menu(state, language, this);
    const MenuChoice choice = menu_choice(dialogs().exec_menu(*menu, below(button)));
    if (!choice.restore_original && choice.preset.empty()) {
        return;
    }
    // The restore flag is tested first here and below, so it wins if a preset name is set as well.
    const bool confirmed = choice.restore_original
                               ? _confirm_restore_original_settings()
                               : _confirm_load_preset_values(QString::fromStdString(choice.preset));
    // Declining the question leaves a note in the footer, unlike leaving the menu without a
    // choice, which returns silently above. The page is not rebuilt, as no preset value changed.
    if (!confirmed) {
        const QString cancelled = choice.restore_original ? QStringLiteral("Restore original settings cancelled.")
                                                          : QStringLiteral("Copy preset cancelled.");
        state.footer.message = ui_text(cancelled, language).toStdString();
        state.footer.details = ui_text(QStringLiteral("Current preset values were not changed."), language).toStdString();
        refresh_shell_state();
        return;
    }
    if (choice.restore_original) {
        state.restore_current_preset_original_settings();
    } else {
        state.load_preset_values_into_current(choice.preset);
    }
    _render_content();
    refresh_shell_state();
}

// Only asks; the caller does the copying. The source name serves just to word the question.
bool MainWindow::_confirm_load_preset_values(const QString& source)
{
    const QString language = interface_languages(state).main;
    return dialogs().confirm_ok_cancel(ui_text(QStringLiteral("Copy Preset"), language),
                                       copy_preset_question(state, source, language), false);
}

bool MainWindow::_confirm_restore_original_settings()
{
    const QString language = interface_languages(state).main;
    return dialogs().confirm_ok_cancel(ui_text(QStringLiteral("Restore Original Settings"), language),
                                       restore_original_question(state, language), false);
}

}  // namespace orv
