/*
 * Draws the shift marker in two separate passes, the clipped dark line to be laid down before the
 * red one, and measures text for callers that place it themselves.
 */
#include "hud/rpm_flat_style.h"

#include "hud/rpm_hud_overlay.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace orv {

namespace {

constexpr const char* MARKER_COLOR = "#DD3739";
constexpr double FLAT_MARKER_WIDTH = 4.0;

}  // namespace

void draw_shift_marker_outline(QPainter& painter, const QLineF& marker, double width, const QPainterPath& visible_area)
{
    painter.save();
    // Intersecting keeps any clip already set in force; restore() then lifts this one.
    painter.setClipPath(visible_area, Qt::IntersectClip);
    painter.setPen(QPen(QColor(RpmHudOverlay::MODERN_OUTLINE_COLOR), width, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(marker);
    painter.restore();
}

void draw_shift_marker(QPainter& painter, const QLineF& marker)
{
    painter.setPen(QPen(QColor(MARKER_COLOR), FLAT_MARKER_WIDTH, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(marker);
}

double text_advance(const QPainter& painter, const QString& text)
{
    // Passing the device applies its resolution to point-sized fonts, so the width matches the
    // drawn text.
    return QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text);
}

}  // namespace orv
