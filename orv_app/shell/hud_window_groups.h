#pragma once

#include "shell/hud_window_handle.h"
#include "state/state_tables.h"

#include <array>
#include <vector>

namespace orv {

// HUD windows redrawn by the 16 ms and 33 ms timers; DEBUG_HUD_NAMES (in the
// state's tables) by the 66 ms timer.
inline constexpr std::array<const char*, 6> FAST_HUD_NAMES = {"Pedal", "G-force", "Steer", "RPM", "Engine", "Trigger"};
inline constexpr std::array<const char*, 3> NORMAL_HUD_NAMES = {"Tire", "Haptic Viz", "Drift"};

// The HUD windows by refresh group, each in creation order. `event` holds the
// ones in no timer group: refreshed only by shell refreshes.
struct HudWindowGroups {
    std::vector<HudWindowHandle*> fast;
    std::vector<HudWindowHandle*> normal;
    std::vector<HudWindowHandle*> debug;
    std::vector<HudWindowHandle*> event;
};

HudWindowGroups group_hud_windows(const HudWindowList& windows);

// Calls sync_to_state on each window.
void sync_hud_windows(const std::vector<HudWindowHandle*>& windows);

}  // namespace orv
