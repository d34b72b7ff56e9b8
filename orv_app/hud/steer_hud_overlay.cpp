/*
 * Draws the car's balance as a row of bars that rise or hang from a centre line, between two
 * labels. Each repaint takes the current balance from the telemetry; its sign picks colour and
 * direction, and its size and the grip loss go to steer_hud_bar_levels for the heights. Everything
 * is laid out in fixed design units and scaled to the window. The bars go over the background but
 * under the centre line, frame and labels.
 */
#include "hud/steer_hud_overlay.h"

#include "common/numeric.h"
#include "hud/hud_paint_tools.h"
#include "hud/steer_hud_bars.h"
#include "state/app_state.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace orv {

namespace {

const QColor STEER_BACKGROUND_COLOR("#151a20");
const QColor OVERSTEER_COLOR("#7f332f");
const QColor UNDERSTEER_COLOR("#2f5e73");
const QColor STEER_FRAME_COLOR("#252c35");
const QColor OVER_LABEL_COLOR("#9a5a56");
const QColor UNDER_LABEL_COLOR("#5c8292");

constexpr double STEER_LABEL_HEIGHT = 14.0;
// Label boxes' tops as parts of the half height from the centre line.
constexpr double OVER_LABEL_OFFSET = 0.88;
// Smaller than the upper offset because both give a box's top and the box extends downwards: the
// boxes span about y 10.5 to 24.5 and 136.9 to 150.9, nearly the same distance from the frame.
constexpr double UNDER_LABEL_OFFSET = 0.72;

int label_point_size()
{
    // 160 × 0.055 = 8.8 is cut to 8 points; the floor of 6 matters only for a smaller HEIGHT.
    return std::max(6, static_cast<int>(truncate_to_int(SteerHudOverlay::HEIGHT * 0.055)));
}

void draw_label(QPainter& painter, double top, const QColor& color, const QString& text)
{
    painter.setPen(color);
    painter.drawText(QRectF(0.0, top, SteerHudOverlay::WIDTH, STEER_LABEL_HEIGHT), Qt::AlignCenter, text);
}

}  // namespace

SteerHudOverlay::SteerHudOverlay(AppState& state)
    : HudOverlayBase(state, {"Steer", "Steer HUD", WIDTH, HEIGHT, 456, 100})
{
}

void SteerHudOverlay::paint_hud(QPainter& painter, const QSizeF& logical_size)
{
    // Width alone sets the scale, so the drawing keeps its proportions.
    const double scale = logical_size.width() / WIDTH;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(0.0, 0.0, WIDTH, HEIGHT), STEER_BACKGROUND_COLOR);
    paint_bars(painter);

    painter.setPen(QPen(STEER_FRAME_COLOR, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(0.0, CENTRE_Y), QPointF(WIDTH - 1.0, CENTRE_Y));
    // One unit short of the size, so that the line at the right and bottom edges still falls
    // inside the design area.
    painter.drawRect(QRectF(0.0, 0.0, WIDTH - 1.0, HEIGHT - 1.0));
    painter.setFont(hud_sans_font(label_point_size(), true));
    draw_label(painter, CENTRE_Y - HALF_HEIGHT * OVER_LABEL_OFFSET, OVER_LABEL_COLOR, QStringLiteral("OVER"));
    draw_label(painter, CENTRE_Y + HALF_HEIGHT * UNDER_LABEL_OFFSET, UNDER_LABEL_COLOR, QStringLiteral("UNDER"));
}

void SteerHudOverlay::paint_bars(QPainter& painter)
{
    const OversteerBalance balance = app_state().telemetry.current_oversteer_balance();
    // A balance of exactly 0 counts as understeer.
    const bool oversteer = balance.balance > 0.0;
    const QColor& color = oversteer ? OVERSTEER_COLOR : UNDERSTEER_COLOR;
    const auto levels = steer_hud_bar_levels(std::abs(balance.balance), balance.grip_loss);
    for (std::size_t index = 0; index < levels.size(); ++index) {
        if (levels[index] <= STEER_HUD_MIN_BAR_LEVEL) {
            continue;
        }
        // Bars start every 3 units: the first at x 4, the last at 61, ending at 63.
        const double x = BARS_LEFT + (BAR_WIDTH + BAR_GAP) * static_cast<double>(index);
        const double height = HALF_HEIGHT * levels[index];
        // fillRect grows downwards, so a rising bar needs its top moved up. At level 0.5 the
        // height is 39.5, spanning 40.5 to 80 for oversteer and 80 to 119.5 for understeer.
        const double top = oversteer ? CENTRE_Y - height : CENTRE_Y;
        painter.fillRect(QRectF(x, top, BAR_WIDTH, height), color);
    }
}

}  // namespace orv
