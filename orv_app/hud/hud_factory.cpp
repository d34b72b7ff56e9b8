#include "hud/hud_factory.h"

#include "hud/engine_hud_overlay.h"
#include "hud/hud_overlay_base.h"
#include "hud/preset_hud_overlay.h"
#include "hud/rpm_hud_overlay.h"

#include <array>
#include <functional>
#include <memory>

namespace orv {

namespace {

using MakeHud = std::function<std::unique_ptr<HudOverlayBase>(AppState&)>;

// A HUD whose painting has not been written yet: the window follows the
// state like any other and draws nothing.
MakeHud blank(HudSpec spec)
{
    return [spec](AppState& state) { return std::make_unique<HudOverlayBase>(state, spec); };
}

template <typename Overlay>
MakeHud painted()
{
    return [](AppState& state) { return std::make_unique<Overlay>(state); };
}

const std::array<MakeHud, 10>& every_day_huds()
{
    static const std::array<MakeHud, 10> huds{
        blank({"Pedal", "Pedal HUD", 68, 160, 80, 100}),
        blank({"G-force", "G-force HUD", 160, 160, 160, 100}),
        blank({"Tire", "Tire HUD", 112, 160, 332, 100}),
        blank({"Steer", "Steer HUD", 68, 160, 456, 100}),
        blank({"Haptic Viz", "Haptic Viz HUD", 68, 160, 536, 100}),
        painted<RpmHudOverlay>(),
        painted<EngineHudOverlay>(),
        blank({"Trigger", "Trigger HUD", 152, 184, 876, 100}),
        painted<PresetHudOverlay>(),
        blank({"Drift", "Drift HUD", 200, 160, 312, 308}),
    };
    return huds;
}

const std::array<MakeHud, 2>& debug_huds()
{
    static const std::array<MakeHud, 2> huds{
        blank({"Debug Haptic", "Debug Haptic HUD", 280, 318, 524, 308}),
        blank({"Debug Trigger", "Debug Trigger HUD", 280, 238, 816, 308}),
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
        for (const MakeHud& make : debug_huds()) {
            windows.push_back(make(state));
        }
    }
    return windows;
}

}  // namespace orv
