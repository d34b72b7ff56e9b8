#pragma once

#include "shell/page_callbacks.h"

class QWidget;

namespace orv {

class AppState;

// The "Sound To Haptic" page: the capture card, the filter card and the
// power card, each control calling its key of `callbacks`.
QWidget* build_sound_to_haptic_page(const PageCallbacks& callbacks, const AppState& state);

}  // namespace orv
