/*
 * Drawing helpers shared by the HUDs: fonts with fallback families, outlined text, and the trail
 * behind a gauge needle. Outlined text repeats the caller's draw at shifted places and then draws
 * the fill. For the trail, NeedleTrail keeps the latest angles and draw_needle_trail turns
 * neighbouring pairs into filled bands, using the gauge's own mapping from angle and radius to a
 * point.
 */
#include "hud/hud_paint_tools.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

QFont bold_font(const QStringList& families, int point_size, bool bold)
{
    QFont font;
    font.setFamilies(families);
    // Qt accepts only point sizes above 0, so smaller requests become 1.
    font.setPointSize(std::max(1, point_size));
    font.setBold(bold);
    return font;
}

// Calls draw once per offset with the pen already set. The font is the painter's current one, so
// callers of the outlined text functions must set it first.
template <typename Draw>
void outline_then_fill(QPainter& painter, const QColor& fill, const QColor& outline, int thickness, Draw draw)
{
    painter.save();
    painter.setPen(outline);
    for (int dx = -thickness; dx <= thickness; ++dx) {
        for (int dy = -thickness; dy <= thickness; ++dy) {
            const int distance = dx * dx + dy * dy;
            // The circle test rounds the outline's corners: at thickness 2 the offset (2, 0) gives
            // 4 and is drawn, (2, 1) gives 5 and is not, which leaves 12 copies. At thickness 0
            // only the fill remains.
            if (distance > 0 && distance <= thickness * thickness) {
                draw(QPointF(dx, dy));
            }
        }
    }
    // The fill comes last so that it lies on top of the outline copies.
    painter.setPen(fill);
    draw(QPointF(0, 0));
    painter.restore();
}

void fill_trail_band(QPainter& painter, double from, double to, const QColor& color, const GaugePoint& point_at,
                     double inner, double outer)
{
    const double delta = to - from;
    // About one segment per 4 degrees keeps the arc smooth: 10 degrees give 2 + 2 = 4 segments,
    // and 42 degrees give 12, held at 10.
    const int steps = std::clamp(static_cast<int>(std::abs(delta) / 4.0) + 2, 2, 10);
    QPolygonF band;
    for (int step = 0; step <= steps; ++step) {
        band << point_at(from + delta * step / steps, outer);
    }
    // The inner edge runs back from the end to the start, so the outline closes into a band
    // instead of crossing itself.
    for (int step = steps; step >= 0; --step) {
        band << point_at(from + delta * step / steps, inner);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(band);
}

}  // namespace

QFont hud_mono_font(int point_size)
{
    return bold_font({"Consolas", "Liberation Mono", "DejaVu Sans Mono", "monospace"}, point_size, true);
}

QFont hud_sans_font(int point_size, bool bold)
{
    return bold_font({"Segoe UI", "Liberation Sans", "DejaVu Sans", "sans-serif"}, point_size, bold);
}

void draw_text_at(QPainter& painter, const QPointF& baseline, const QFont& font, const QColor& color,
                  const QString& text)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(baseline, text);
}

void draw_outlined_text(QPainter& painter, const QRectF& box, int flags, const QString& text, const QColor& fill,
                        const QColor& outline, int thickness)
{
    outline_then_fill(painter, fill, outline, thickness,
                      [&](const QPointF& offset) { painter.drawText(box.translated(offset), flags, text); });
}

void draw_outlined_text_at(QPainter& painter, const QPointF& baseline, const QString& text, const QColor& fill,
                           const QColor& outline, int thickness)
{
    outline_then_fill(painter, fill, outline, thickness,
                      [&](const QPointF& offset) { painter.drawText(baseline + offset, text); });
}

void NeedleTrail::push(double angle_degrees)
{
    angles_.push_back(angle_degrees);
    // Four angles are just enough for the three pairs that draw_needle_trail colours.
    while (angles_.size() > REMEMBERED_ANGLES) {
        angles_.pop_front();
    }
}

void draw_needle_trail(QPainter& painter, const NeedleTrail& trail, const std::array<QColor, 3>& colors,
                       const GaugePoint& point_at, double inner, double outer)
{
    const std::deque<double>& angles = trail.angles();
    if (angles.size() < 2) {
        return;
    }
    const std::size_t pairs = std::min<std::size_t>(angles.size() - 1, colors.size());
    const std::size_t first = angles.size() - 1 - pairs;
    painter.save();
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        double previous = angles[first + pair];
        const double current = angles[first + pair + 1];
        const double delta = current - previous;
        // A non-finite angle spoils both pairs it belongs to; they are skipped while the others
        // are still drawn.
        if (!std::isfinite(delta) || std::abs(delta) < NeedleTrail::MIN_TRAIL_DEGREES) {
            continue;
        }
        if (std::abs(delta) > NeedleTrail::MAX_TRAIL_DEGREES) {
            // copysign keeps the direction of travel: a jump from 0 to 100 starts at 58, one from
            // 100 to 0 starts at 42.
            previous = current - std::copysign(NeedleTrail::MAX_TRAIL_DEGREES, delta);
        }
        // Counts colours from the end: with two angles there is one pair, and it takes index 3 - 1
        // + 0 = 2, the last.
        fill_trail_band(painter, previous, current, colors[colors.size() - pairs + pair], point_at, inner, outer);
    }
    painter.restore();
}

}  // namespace orv
