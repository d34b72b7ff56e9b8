#pragma once

#include "shell/interface_languages.h"
#include "shell/page_callbacks.h"

#include <cstdint>

class QWidget;

namespace orv {

class AppState;

// The sound-to-haptic page's filter card ("Sound haptic settings"): a slider
// for each of the bridge's four filter values and the Apply Settings button.
// A slider calls its key (`master_gain`, `low_volume_cut`,
// `high_cut_hz_step` in kHz, `dynamic_boost`) while it moves; the button
// calls `apply`.
QWidget* build_sound_to_haptic_filter_card(const PageCallbacks& callbacks, const AppState& state,
                                           const InterfaceLanguages& languages);

// The High Cut slider's position for a stored cut in Hz: whole kHz, halves
// to even (12500 Hz sits at 12, 13500 Hz at 14).
int high_cut_slider_position(std::int64_t high_cut_hz);

}  // namespace orv
