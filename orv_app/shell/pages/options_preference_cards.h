#pragma once

#include "shell/page_callbacks.h"

class QWidget;

namespace orv {

class AppState;

// The options page's preference cards: each built from the state, calling
// the page's keys (`main_ui_scale_value`, `language_main`, `language_tooltip`,
// `{preset|hud}_shortcut_{capture|apply|delete}`, `update_check`).
QWidget* window_scale_card(const PageCallbacks& callbacks, const AppState& state);
QWidget* language_card(const PageCallbacks& callbacks, const AppState& state);
QWidget* gamepad_shortcut_card(const PageCallbacks& callbacks, const AppState& state);
QWidget* app_version_card(const PageCallbacks& callbacks, const AppState& state);

}  // namespace orv
