#pragma once

#include "shell/page_callbacks.h"

class QWidget;

namespace orv {

class AppState;

// The "HUD Dashboard" page: the toolbar, the global and unit cards and one row per HUD window.
// Each control calls its key of `callbacks`.
QWidget* build_hud_dashboard_page(const PageCallbacks& callbacks, const AppState& state);

}  // namespace orv
