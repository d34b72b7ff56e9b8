#include "hud/pedal_hud_bar.h"

#include "common/telemetry_scales.h"

#include "common/numeric.h"

#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>

namespace orv {

namespace {

const QColor BACKGROUND_COLOR("#151a20");
const QColor EXCESS_COLOR("#AD8300");
const QColor RECOMMENDED_MARK_COLOR("#eef3f4");
const QColor FRAME_COLOR("#252c35");

constexpr double INNER_INSET = 1.0;
constexpr double INNER_WIDTH = PEDAL_BAR_WIDTH - 2.0 * INNER_INSET;
constexpr double INNER_BOTTOM = INNER_INSET + PEDAL_BAR_INNER_HEIGHT;
// The amber part stays visible even when rounding would make it vanish.
constexpr double MIN_EXCESS_HEIGHT = 1.0;

// Height in design units of a level's fill, rounded to whole units so the
// fill's edge falls on the same row as the mark drawn at that level.
double fill_height(double level)
{
    return round_half_even(PEDAL_BAR_INNER_HEIGHT * level);
}

// The inner area from `bottom_height` up by `height`, both measured from the
// inner bottom.
QRectF inner_band(double left, double bottom_height, double height)
{
    return {left + INNER_INSET, INNER_BOTTOM - bottom_height - height, INNER_WIDTH, height};
}

}  // namespace

PedalBarLevels pedal_bar_levels(double pedal_byte, double recommended)
{
    return {.value = clamp_finite(pedal_byte / PEDAL_BYTE_MAX, 0.0, 1.0),
            .recommended = clamp_finite(recommended, 0.0, 1.0)};
}

void paint_pedal_bar(QPainter& painter, double left, const PedalBarLevels& levels, const QColor& base_color)
{
    painter.fillRect(QRectF(left, 0.0, PEDAL_BAR_WIDTH - 1.0, PEDAL_BAR_HEIGHT - 1.0), BACKGROUND_COLOR);

    const double base_level = std::min(levels.value, levels.recommended);
    if (base_level > 0.0) {
        painter.fillRect(inner_band(left, 0.0, fill_height(base_level)), base_color);
    }
    const bool beyond_recommended = levels.value > levels.recommended;
    const double recommended_height = fill_height(levels.recommended);
    if (beyond_recommended) {
        const double excess = std::max(MIN_EXCESS_HEIGHT, fill_height(levels.value) - recommended_height);
        painter.fillRect(inner_band(left, recommended_height, excess), EXCESS_COLOR);
    }

    const double middle = PEDAL_BAR_HEIGHT / 2.0;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(FRAME_COLOR, 1.0));
    painter.drawLine(QPointF(left, middle), QPointF(left + PEDAL_BAR_WIDTH - 1.0, middle));
    painter.drawRect(QRectF(left, 0.0, PEDAL_BAR_WIDTH - 1.0, PEDAL_BAR_HEIGHT - 1.0));

    // Drawn last: at a recommended level of one half the mark lies on the
    // half-height line and must not vanish under it.
    if (beyond_recommended) {
        const double mark_y = INNER_BOTTOM - recommended_height;
        painter.setPen(QPen(RECOMMENDED_MARK_COLOR, 1.0));
        painter.drawLine(QPointF(left + INNER_INSET, mark_y), QPointF(left + INNER_INSET + INNER_WIDTH, mark_y));
    }
}

}  // namespace orv
