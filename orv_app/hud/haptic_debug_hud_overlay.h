#pragma once

#include "hud/hud_overlay_base.h"

#include <QRectF>

#include <cstddef>

namespace orv {

struct HapticDebugChannel;

// Developer mode only: every debugged haptic effect with its last output, a
// left and a right channel per effect (level, and where its frequency lies
// in a 0 to 160 Hz band), as stored, whatever its age. Keeps no state
// between repaints.
class HapticDebugHudOverlay final : public HudOverlayBase {
public:
    static constexpr int WIDTH = 280;
    // Tall enough for the twelve rows of 31 units from y 43 (the last strip
    // ends at 403) and the panel's margin below them.
    static constexpr int HEIGHT = 408;

    explicit HapticDebugHudOverlay(AppState& state);

    // The strip of the effect at `index` of the haptic debug effects, in
    // design units.
    static QRectF row_card(std::size_t index);

protected:
    void paint_hud(QPainter& painter, const QSizeF& logical_size) override;

private:
    void paint_channel(QPainter& painter, const HapticDebugChannel& channel, double line_y) const;
};

}  // namespace orv
