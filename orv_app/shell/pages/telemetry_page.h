#pragma once

#include "shell/page_callbacks.h"

class QWidget;

namespace orv {

class AppState;

// The "Telemetry" page: one live graph card per card of the telemetry state, the last one showing an effect output.
// Each control calls its key of `callbacks`.
QWidget* build_telemetry_page(const PageCallbacks& callbacks, const AppState& state);

}  // namespace orv
