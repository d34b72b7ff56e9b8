#pragma once

#include "hud/drift_hud_tyre_spin.h"
#include "hud/hud_overlay_base.h"

namespace orv {

struct DriftHudState;

// The Drift HUD: whether the drift rumble fade is monitoring, sees a drift or
// fades the rumble, its drift score, the five components of the oversteer
// signal as bars, and a tyre that spins with speed and drift state. Each
// repaint turns the tyre by the time since the last one.
class DriftHudOverlay final : public HudOverlayBase {
public:
    static constexpr int WIDTH = 200;
    static constexpr int HEIGHT = 160;

    // Time comes from the state's clock.
    explicit DriftHudOverlay(AppState& state);

    double tyre_angle_degrees() const { return tyre_.angle_degrees(); }

protected:
    void paint_hud(QPainter& painter, const QSizeF& logical_size) override;

private:
    DriftTyreMotion tyre_motion(const DriftHudState& drift) const;

    DriftTyreSpin tyre_;
};

}  // namespace orv
