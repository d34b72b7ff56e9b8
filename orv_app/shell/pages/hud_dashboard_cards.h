#pragma once

#include "shell/interface_languages.h"
#include "shell/page_callbacks.h"

class QWidget;

namespace orv {

struct HudState;

// The "HUD Global" card: steps and resets of every HUD's scale and opacity.
QWidget* build_hud_global_card(const PageCallbacks& callbacks, const InterfaceLanguages& languages);

// The "HUD Units" card: the speed, power and boost units and the RPM style,
// the current style marked `active`.
QWidget* build_hud_units_card(const PageCallbacks& callbacks, const HudState& hud,
                              const InterfaceLanguages& languages);

}  // namespace orv
