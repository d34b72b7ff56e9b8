#pragma once

#include "hud/hud_overlay_base.h"

namespace orv {

struct TireCorner;

// The four tyres seen from above, each coloured by its temperature, filled
// from the bottom in orange as it slips, with its temperature in °C.
class TireHudOverlay final : public HudOverlayBase {
public:
    static constexpr int WIDTH = 112;
    static constexpr int HEIGHT = 160;

    explicit TireHudOverlay(AppState& state);

protected:
    void paint_hud(QPainter& painter, const QSizeF& logical_size) override;

private:
    void paint_tire(QPainter& painter, const TireCorner& corner) const;
};

}  // namespace orv
