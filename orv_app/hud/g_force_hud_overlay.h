#pragma once

#include "hud/g_force_hud_tracker.h"
#include "hud/hud_overlay_base.h"

#include <optional>

namespace orv {


// The G-force HUD: a dot for the car's lateral and longitudinal g with a
// short trail, red marks where the g vector jumped (ageing to dark red and
// vanishing within 0.9 s), and a wedge from 12 o'clock for the body slip
// angle. Each repaint advances the trail and the impact detection once.
class GForceHudOverlay final : public HudOverlayBase {
public:
    static constexpr int WIDTH = 160;
    static constexpr int HEIGHT = 160;

    // Time comes from the state's clock.
    explicit GForceHudOverlay(AppState& state);

    // The body slip wedge's sweep from 12 o'clock in sixteenths of a degree,
    // negative clockwise as Qt counts: absent below 0.4° (and for a broken
    // reading), at most 175° either way.
    static std::optional<int> slip_wedge_span(double slip_degrees);

protected:
    void paint_hud(QPainter& painter, const QSizeF& logical_size) override;

private:
    void paint_impact_marks(QPainter& painter, double now_seconds) const;
    void paint_dot_and_trail(QPainter& painter) const;

    GForceDotTracker tracker_;
};

}  // namespace orv
