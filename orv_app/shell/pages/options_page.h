#pragma once

#include "shell/page_callbacks.h"

class QWidget;

namespace orv {

class AppState;

// The "Options" page: scale, languages, gamepad shortcuts, telemetry relay, DSX output and the app version.
// Each control calls its key of `callbacks`.
QWidget* build_options_page(const PageCallbacks& callbacks, const AppState& state);

}  // namespace orv
