#pragma once

#include "shell/page_callbacks.h"
#include "state/app_state.h"

class QWidget;

namespace orv {

// The haptic page's two panels: the effect list ("Haptic Effects", a strength
// slider and a toggle per effect, the EQ boost button) and the selected
// effect's "Advanced Settings". Built afresh from the state on every render;
// every control calls the window through `callbacks`.
QWidget* build_haptic_panel(const PageCallbacks& callbacks, const AppState& state);
QWidget* build_advanced_panel(const PageCallbacks& callbacks, const AppState& state);

}  // namespace orv
