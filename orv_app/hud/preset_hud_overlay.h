#pragma once

#include "hud/hud_overlay_base.h"

namespace orv {

// The selected preset, the packet status and the game, on a small card.
// Refreshed on events (a preset change, a batch of packets), not by a timer.
class PresetHudOverlay final : public HudOverlayBase {
public:
    static constexpr int WIDTH = 220;
    static constexpr int HEIGHT = 62;

    explicit PresetHudOverlay(AppState& state);

protected:
    void paint_hud(QPainter& painter, const QSizeF& logical_size) override;
};

}  // namespace orv
