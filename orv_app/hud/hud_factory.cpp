/*
 * Builds the HUD windows from two fixed tables of small factory functions, one for the everyday
 * HUDs and one for the debug HUDs. The order of the tables is the creation order. make_hud_windows
 * walks the first and, in developer mode, appends what make_debug_hud_windows returns.
 */
#include "hud/hud_factory.h"

#include "hud/drift_hud_overlay.h"
#include "hud/engine_hud_overlay.h"
#include "hud/g_force_hud_overlay.h"
#include "hud/haptic_debug_hud_overlay.h"
#include "hud/haptic_viz_hud_overlay.h"
#include "hud/hud_overlay_base.h"
#include "hud/pedal_hud_overlay.h"
#include "hud/preset_hud_overlay.h"
#include "hud/rpm_hud_overlay.h"
#include "hud/steer_hud_overlay.h"
#include "hud/tire_hud_overlay.h"
#include "hud/trigger_debug_hud_overlay.h"
#include "hud/trigger_hud_overlay.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace orv {

namespace {

using MakeHud = std::function<std::unique_ptr<HudOverlayBase>(AppState&)>;

// Hides the concrete overlay type behind one signature. Overlay must derive from HudOverlayBase
// and be constructible from the state alone.
template <typename Overlay>
MakeHud painted()
{
    return [](AppState& state) { return std::make_unique<Overlay>(state); };
}

const std::array<MakeHud, 10>& every_day_huds()
{
    // Built on the first call and then reused. The array size must match the entries: one too few
    // leaves an empty function, which throws when make_hud_windows calls it.
    static const std::array<MakeHud, 10> huds{
        painted<PedalHudOverlay>(),
        painted<GForceHudOverlay>(),
        painted<TireHudOverlay>(),
        painted<SteerHudOverlay>(),
        painted<HapticVizHudOverlay>(),
        painted<RpmHudOverlay>(),
        painted<EngineHudOverlay>(),
        painted<TriggerHudOverlay>(),
        painted<PresetHudOverlay>(),
        painted<DriftHudOverlay>(),
    };
    return huds;
}

const std::array<MakeHud, 2>& debug_huds()
{
    static const std::array<MakeHud, 2> huds{
        painted<HapticDebugHudOverlay>(),
        painted<TriggerDebugHudOverlay>(),
    };
    return huds;
}

}  // namespace

HudWindowList make_hud_windows(AppState& state, bool developer_mode)
{
    HudWindowList windows;
    for (const MakeHud& make : every_day_huds()) {
        windows.push_back(make(state));
    }
    if (developer_mode) {
        for (auto& window : make_debug_hud_windows(state)) {
            windows.push_back(std::move(window));
        }
    }
    return windows;
}

HudWindowList make_debug_hud_windows(AppState& state)
{
    HudWindowList windows;
    for (const MakeHud& make : debug_huds()) {
        windows.push_back(make(state));
    }
    return windows;
}

}  // namespace orv
