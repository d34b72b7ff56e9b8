#pragma once

#include "hud/hud_overlay_base.h"

namespace orv {

// Understeer against oversteer as twenty bars around a centre line: rising
// in red for oversteer, hanging in blue for understeer, a flat block while
// the tyres grip that narrows to a central peak as grip is lost. Drawn
// without antialiasing so the two-unit bars stay crisp.
class SteerHudOverlay final : public HudOverlayBase {
public:
    static constexpr int WIDTH = 68;
    static constexpr int HEIGHT = 160;
    static constexpr double CENTRE_Y = HEIGHT / 2.0;
    static constexpr double HALF_HEIGHT = CENTRE_Y - 1.0;
    static constexpr double BAR_WIDTH = 2.0;
    static constexpr double BAR_GAP = 1.0;
    // The twenty bars with their gaps span 59 units, centred (rounded down).
    static constexpr double BARS_LEFT = 4.0;

    explicit SteerHudOverlay(AppState& state);

protected:
    void paint_hud(QPainter& painter, const QSizeF& logical_size) override;

private:
    void paint_bars(QPainter& painter);
};

}  // namespace orv
