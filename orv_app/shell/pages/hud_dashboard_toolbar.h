#pragma once

#include "shell/interface_languages.h"
#include "shell/page_callbacks.h"

class QPushButton;
class QWidget;

namespace orv {

struct HudState;

// The dashboard's top line: the all-HUD switch, standby hide, the location
// reset, snapping and the snap pixel with its steps.
struct HudDashboardToolbar {
    QWidget* widget = nullptr;
    // The "All HUD ON"/"All HUD OFF" switch, which the page keeps true while
    // single HUDs are toggled without a rebuild.
    QPushButton* all_hud_button = nullptr;
};

HudDashboardToolbar build_hud_dashboard_toolbar(const PageCallbacks& callbacks, const HudState& hud,
                                                const InterfaceLanguages& languages);

// Whether every HUD but the debug HUDs is switched on; the debug HUDs are
// switched one by one and never count for the all-HUD switch.
bool every_regular_hud_enabled(const HudState& hud);

// Shows "All HUD ON" or "All HUD OFF" in the main UI language.
void show_all_hud_state(QPushButton& button, bool all_on, const QString& main_language);

}  // namespace orv
