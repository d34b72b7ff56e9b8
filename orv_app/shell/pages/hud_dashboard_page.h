#pragma once

#include "shell/page_callbacks.h"

class QWidget;

namespace orv {

class AppState;

// The "HUD Dashboard" page: the toolbar, the global and unit cards and one
// row per HUD window, two to a line in the state's order. The debug HUDs get
// rows only in developer mode, where their windows exist. Each control calls
// its key of `callbacks`.
QWidget* build_hud_dashboard_page(const PageCallbacks& callbacks, const AppState& state, bool developer_mode);

}  // namespace orv
