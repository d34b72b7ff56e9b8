/*
 * Picks one of three RPM styles by name and scales its design area to the window; the readings are
 * taken once per repaint, before the style is chosen, so the displayed-RPM filter advances alike
 * in each.
 */
#include "hud/rpm_hud_overlay.h"

#include "hud/rpm_classic_painter.h"
#include "hud/rpm_digital_bar_painter.h"
#include "hud/rpm_hud_values.h"
#include "hud/rpm_modern_painter.h"
#include "state/app_state.h"

#include <QPainter>

namespace orv {

RpmHudOverlay::RpmHudOverlay(AppState& state) : HudOverlayBase(state, HudSpec{"RPM", "RPM HUD", 160, 160, 616, 100})
{
}

bool RpmHudOverlay::is_digital_bar() const
{
    return app_state().hud.rpm_style == DIGITAL_BAR_STYLE;
}

QSize RpmHudOverlay::base_size() const
{
    return is_digital_bar() ? QSize(DIGITAL_WIDTH, DIGITAL_HEIGHT) : QSize(WIDTH, HEIGHT);
}

void RpmHudOverlay::paint_hud(QPainter& painter, const QSizeF& logical_size)
{
    AppState& state = app_state();
    const RpmHudValues values = rpm_hud_values(read_rpm_hud(state.telemetry, state.hud));
    if (is_digital_bar()) {
        // The axes scale separately because 240 × 46 does not quite match 500 × 96: 0.48 across,
        // 0.479 down.
        painter.scale(logical_size.width() / DIGITAL_DESIGN_WIDTH, logical_size.height() / DIGITAL_DESIGN_HEIGHT);
        paint_rpm_digital_bar(painter, values);
        return;
    }
    painter.scale(logical_size.width() / WIDTH, logical_size.height() / HEIGHT);
    if (state.hud.rpm_style == MODERN_STYLE) {
        paint_rpm_modern(painter, values);
    } else {
        // An unknown style name lands here too; the trail advances only while this style is
        // painted.
        paint_rpm_classic(painter, values, classic_trail_);
    }
}

}  // namespace orv
