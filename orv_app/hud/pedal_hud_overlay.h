#pragma once

#include "hud/hud_overlay_base.h"

namespace orv {

// Brake and throttle as two bars, each against the level at which the tyres
// would stop locking or spinning: pedal beyond that level shows in amber.
class PedalHudOverlay final : public HudOverlayBase {
public:
    static constexpr int WIDTH = 68;
    static constexpr int HEIGHT = 160;
    // Left edges of the two bars in design units.
    static constexpr double BRAKE_BAR_LEFT = 1.0;
    static constexpr double THROTTLE_BAR_LEFT = 37.0;

    explicit PedalHudOverlay(AppState& state);

protected:
    void paint_hud(QPainter& painter, const QSizeF& logical_size) override;
};

}  // namespace orv
