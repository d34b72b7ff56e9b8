#pragma once

#include <QString>

#include <functional>
#include <map>

class QLabel;
class QPushButton;
class QWidget;

namespace orv {

class AppState;
class NavButton;

// The widgets of the sidebar that follow the state.
struct SidebarRefs {
    QLabel* selected_game;
    QLabel* selected_preset;
    QPushButton* save_button;
};

struct SidebarBuild {
    QWidget* sidebar;
    std::map<QString, NavButton*> nav_buttons;  // by page id
    SidebarRefs refs;
};

using ButtonCallback = std::function<void(QPushButton*)>;

// The left column: one navigation button per page (the current page's marked
// active) and the action box for game, save, backup and presets.
// `on_page_selected` receives the page id; the game, preset and copy-preset
// callbacks receive the pressed button. A callback that is not given leaves
// its button unconnected.
SidebarBuild build_sidebar(const QString& current_page, std::function<void(const QString&)> on_page_selected,
                           const AppState& state, ButtonCallback on_select_game = {},
                           ButtonCallback on_select_preset = {}, ButtonCallback on_load_preset = {},
                           std::function<void()> on_save = {}, std::function<void()> on_load_backup = {});

// Pushes the game, the preset and the unsaved mark of the save button.
void apply_sidebar_state(const SidebarRefs& refs, const AppState& state);

}  // namespace orv
