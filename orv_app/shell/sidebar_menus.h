#pragma once

#include "common/game_mode.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace orv {

class AppState;

// The pop-up menus of the sidebar's action box, built from the state. The
// game and preset names stay in English; every other text is in `language`.
std::unique_ptr<QMenu> build_game_menu(const AppState& state, const QString& language, QWidget* parent);
std::unique_ptr<QMenu> build_preset_menu(const AppState& state, const QString& language, QWidget* parent);
std::unique_ptr<QMenu> build_copy_preset_menu(const AppState& state, const QString& language, QWidget* parent);

// What a chosen entry of one of these menus asks for.
struct MenuChoice {
    std::optional<GameMode> game;
    std::string preset;  // a slot to select or to copy from
    bool restore_original = false;
};

// The request behind `action`; empty when it is none of the menus' entries.
MenuChoice menu_choice(const QAction* action);

// The confirmations' texts: translated as a whole, then the names filled in.
QString copy_preset_question(const AppState& state, const QString& source, const QString& language);
QString restore_original_question(const AppState& state, const QString& language);

}  // namespace orv
