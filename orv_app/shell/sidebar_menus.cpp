/*
 * Builds the sidebar's pop-up menus from the state and turns a chosen action back into a request.
 * The builders tag each selectable entry with a named property through add_entry, and menu_choice
 * reads those same names, so both sides must use the CHOICE_ constants. A menu is a snapshot: its
 * check marks and the omitted current preset reflect the state at build time, so it has to be
 * rebuilt after a change. The question functions supply the confirmation texts for copying and
 * restoring.
 */
#include "shell/sidebar_menus.h"

#include "common/qt_text.h"
#include "shell/texts/ui_texts.h"
#include "state/app_state.h"
#include "state/state_enums.h"
#include "state/state_tables.h"

#include <QAction>
#include <QMenu>

#include <array>

namespace orv {

namespace {

// Each entry carries its request in its data, so that the window reads the
// choice without comparing (translatable) texts.
const char* const CHOICE_GAME = "game";
const char* const CHOICE_PRESET = "preset";
const char* const CHOICE_RESTORE = "restore_original";

constexpr std::array<GameMode, 2> GAMES = {GameMode::HORIZON, GameMode::MOTORSPORT};

// The result has two owners, the unique_ptr and the Qt parent, so the pointer must be released or
// destroyed before `parent` is. The disabled first action serves as a title and carries no
// request.
std::unique_ptr<QMenu> menu_with_header(const QString& header, QWidget* parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    menu->addAction(header)->setEnabled(false);
    menu->addSeparator();
    return menu;
}

// `kind` becomes a dynamic property of the action, so a new kind must not share a name with a
// built-in QAction property such as "text" or "checked". The menu owns the returned action.
QAction* add_entry(QMenu& menu, const QString& text, const char* kind, const QVariant& value)
{
    QAction* action = menu.addAction(text);
    action->setProperty(kind, value);
    return action;
}

void check(QAction* action, bool checked)
{
    action->setCheckable(true);
    action->setChecked(checked);
}

QString current_preset(const AppState& state)
{
    return qt_text(state.selected_preset);
}

}  // namespace

std::unique_ptr<QMenu> build_game_menu(const AppState& state, const QString& language, QWidget* parent)
{
    auto menu = menu_with_header(ui_text(QStringLiteral("Select Game"), language), parent);
    for (const GameMode game : GAMES) {
        QAction* entry =
            add_entry(*menu, qt_text(game_mode_label(game)), CHOICE_GAME, static_cast<int>(game));
        check(entry, game == state.game_mode);
    }
    return menu;
}

std::unique_ptr<QMenu> build_preset_menu(const AppState& state, const QString& language, QWidget* parent)
{
    auto menu = menu_with_header(ui_text(QStringLiteral("Select Preset"), language), parent);
    for (const std::string_view preset : PRESET_NAMES) {
        QAction* entry = add_entry(*menu, qt_text(preset), CHOICE_PRESET, qt_text(preset));
        check(entry, qt_text(preset) == current_preset(state));
    }
    return menu;
}

std::unique_ptr<QMenu> build_copy_preset_menu(const AppState& state, const QString& language, QWidget* parent)
{
    const QString current = current_preset(state);
    auto menu = menu_with_header(
        ui_code_text(QStringLiteral("Copy preset values into {preset}"), language, {{QStringLiteral("preset"), current}}),
        parent);
    // The current preset is left out, since copying it onto itself would change nothing. Entries
    // use the same property as the select menu, so menu_choice cannot tell selecting from copying;
    // the caller must know which menu it opened.
    for (const std::string_view preset : PRESET_NAMES) {
        if (qt_text(preset) != current) {
            add_entry(*menu, qt_text(preset), CHOICE_PRESET, qt_text(preset));
        }
    }
    menu->addSeparator();
    add_entry(*menu, ui_text(QStringLiteral("Restore Original Settings"), language), CHOICE_RESTORE, true);
    return menu;
}

MenuChoice menu_choice(const QAction* action)
{
    MenuChoice choice;
    if (action == nullptr) {
        return choice;
    }
    // An unset property reads as an invalid QVariant, which keeps `game` empty for preset and
    // restore entries. Testing validity rather than the number matters because an enum value of 0
    // would otherwise look like no choice.
    if (const QVariant game = action->property(CHOICE_GAME); game.isValid()) {
        choice.game = game.toInt() == static_cast<int>(GameMode::MOTORSPORT) ? GameMode::MOTORSPORT : GameMode::HORIZON;
    }
    // Unset properties convert to an empty string and to false, so no separate checks are needed
    // here.
    choice.preset = action->property(CHOICE_PRESET).toString().toStdString();
    choice.restore_original = action->property(CHOICE_RESTORE).toBool();
    return choice;
}

QString copy_preset_question(const AppState& state, const QString& source, const QString& language)
{
    return ui_code_text(
        QStringLiteral("Copy this preset's settings into the current preset?\n\nCurrent preset: {current}\nCopy from: {source}"),
        language, {{QStringLiteral("current"), current_preset(state)}, {QStringLiteral("source"), source}});
}

QString restore_original_question(const AppState& state, const QString& language)
{
    return ui_code_text(
        QStringLiteral("Restore the current preset to its original built-in settings?\n\nCurrent preset: {current}"),
        language, {{QStringLiteral("current"), current_preset(state)}});
}

}  // namespace orv
