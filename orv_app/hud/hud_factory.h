#pragma once

#include "shell/hud_window_handle.h"

namespace orv {

class AppState;

// Every HUD window in its creation order: Pedal, G-force, Tire, Steer, Haptic
// Viz, RPM, Engine, Trigger, Preset, Drift, and in developer mode Debug Haptic
// and Debug Trigger (outside it the debug HUDs do not exist at all).
HudWindowList make_hud_windows(AppState& state, bool developer_mode);

// Only the two debug HUDs, Debug Haptic and Debug Trigger: for tools that
// picture them without putting the whole window in developer mode.
HudWindowList make_debug_hud_windows(AppState& state);

}  // namespace orv
