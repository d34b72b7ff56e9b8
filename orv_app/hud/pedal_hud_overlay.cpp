/*
 * Draws the brake and throttle bars side by side: each raw reading passes through hud_number and
 * pedal_bar_levels before it reaches paint_pedal_bar, in design units scaled to the window.
 */
#include "hud/pedal_hud_overlay.h"

#include "hud/pedal_hud_bar.h"
#include "state/app_state.h"
#include "state/hud_readings.h"

#include <QPainter>

namespace orv {

namespace {

const QColor BRAKE_COLOR("#BD1051");
const QColor THROTTLE_COLOR("#13AC96");

// Ties the header's literal positions to the bar geometry: 1 + 30 + 6 = 37, and 37 + 30 + 1 = 68.
static_assert(PedalHudOverlay::THROTTLE_BAR_LEFT ==
              PedalHudOverlay::BRAKE_BAR_LEFT + PEDAL_BAR_WIDTH + PEDAL_BAR_GAP);
static_assert(PedalHudOverlay::THROTTLE_BAR_LEFT + PEDAL_BAR_WIDTH + 1.0 == PedalHudOverlay::WIDTH);

}  // namespace

PedalHudOverlay::PedalHudOverlay(AppState& state)
    : HudOverlayBase(state, {"Pedal", "Pedal HUD", WIDTH, HEIGHT, 80, 100})
{
}

void PedalHudOverlay::paint_hud(QPainter& painter, const QSizeF& logical_size)
{
    // The width alone sets the scale, so a window 136 wide draws at 2 on both axes.
    const double scale = logical_size.width() / WIDTH;
    painter.scale(scale, scale);
    const TelemetryState& telemetry = app_state().telemetry;
    paint_pedal_bar(painter, BRAKE_BAR_LEFT,
                    pedal_bar_levels(hud_number(telemetry.last_brake), telemetry.recommended_brake_level()),
                    BRAKE_COLOR);
    paint_pedal_bar(painter, THROTTLE_BAR_LEFT,
                    pedal_bar_levels(hud_number(telemetry.last_throttle), telemetry.recommended_throttle_level()),
                    THROTTLE_COLOR);
}

}  // namespace orv
