#pragma once

#include "hud/hud_overlay_base.h"
#include "hud/hud_paint_tools.h"

namespace orv {

// The RPM HUD: the engine speed as a round gauge ("Classic", "Modern") or a
// segmented bar ("Digital Bar"), with the gear, the RPM number, the speed
// and the learned shift point. Each repaint advances the displayed-RPM
// filter one step, so the needle moves at the repaint rate.
// Threading: GUI thread only, like every HUD window.
class RpmHudOverlay : public HudOverlayBase {
public:
    static constexpr int WIDTH = 160;
    static constexpr int HEIGHT = 160;
    static constexpr int DIGITAL_WIDTH = 240;
    static constexpr int DIGITAL_HEIGHT = 46;
    static constexpr double DIGITAL_DESIGN_WIDTH = 500.0;
    static constexpr double DIGITAL_DESIGN_HEIGHT = 96.0;
    static constexpr int DIGITAL_SEGMENT_COUNT = 40;
    static constexpr double DIGITAL_TRACK_X = 58.0;
    static constexpr double DIGITAL_TRACK_Y = 32.0;
    static constexpr double DIGITAL_TRACK_WIDTH = 328.0;
    static constexpr double DIGITAL_TRACK_HEIGHT = 32.0;
    static constexpr double DIGITAL_SEGMENT_GAP = 1.0;
    static constexpr double DIGITAL_OUTLINE_WIDTH = 2.1;
    static constexpr double DIGITAL_MARKER_OUTLINE_WIDTH = 6.0;
    static constexpr int DIGITAL_TEXT_OUTLINE_THICKNESS = 2;
    static constexpr int DIGITAL_RPM_FONT_SIZE = 16;
    static constexpr const char* MODERN_OUTLINE_COLOR = "#252c35";
    static constexpr double MODERN_GAUGE_OUTLINE_WIDTH = 1.0;
    static constexpr double MODERN_MARKER_OUTLINE_WIDTH = 6.0;
    static constexpr int MODERN_GEAR_FONT_SIZE = 38;
    static constexpr double MODERN_RPM_FONT_RATIO = 0.2;

    static constexpr const char* CLASSIC_STYLE = "Classic";
    static constexpr const char* MODERN_STYLE = "Modern";
    static constexpr const char* DIGITAL_BAR_STYLE = "Digital Bar";

    explicit RpmHudOverlay(AppState& state);

protected:
    QSize base_size() const override;
    void paint_hud(QPainter& painter, const QSizeF& logical_size) override;

private:
    bool is_digital_bar() const;

    // The Classic needle's last angles, for its motion trail.
    NeedleTrail classic_trail_;
};

}  // namespace orv
