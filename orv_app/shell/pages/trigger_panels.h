#pragma once

#include "shell/page_callbacks.h"
#include "state/app_state.h"

class QWidget;

namespace orv {

// The trigger page's two panels: the effect list ("Trigger Effects", a
// toggle per effect in its trigger group) and the selected effect's
// "Advanced Settings" with its switches, choices and sliders. Built afresh
// from the state on every render; every control calls the window through
// `callbacks`.
QWidget* build_trigger_panel(const PageCallbacks& callbacks, const AppState& state);
QWidget* build_trigger_advanced_panel(const PageCallbacks& callbacks, const AppState& state);

}  // namespace orv
