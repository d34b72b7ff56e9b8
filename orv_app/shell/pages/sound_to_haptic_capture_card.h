#pragma once

#include "shell/interface_languages.h"
#include "shell/page_callbacks.h"

class QWidget;

namespace orv {

class AppState;

// The sound-to-haptic page's capture card: the playback candidates from the
// last scan, the registered capture source, the bridge's last result and the
// buttons to rescan and register. A candidate's click calls `select_capture`
// with its name; the buttons call `refresh` and `save_capture`.
QWidget* build_sound_to_haptic_capture_card(const PageCallbacks& callbacks, const AppState& state,
                                            const InterfaceLanguages& languages);

}  // namespace orv
