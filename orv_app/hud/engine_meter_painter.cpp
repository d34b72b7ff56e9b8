/*
 * Draws one round meter as separate layers that the caller stacks: shell, arcs, trail, needle and
 * texts. The constructor fixes centre, diameter and padded radius, and nearly all other geometry
 * is derived from these through one conversion from angle and radius to a point. The shell has to
 * come first because its filled face covers whatever lies beneath it. The drawing methods that set
 * pens, brushes or fonts here save and restore the painter, so these settings do not leak from one
 * layer into the next.
 */
#include "hud/engine_meter_painter.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

const QColor METER_OUTLINE_COLOR("#252c35");
const QColor METER_FACE_COLOR("#151a20");
const QColor METER_TICK_COLOR("#d6dde5");
const QColor UNIT_LABEL_COLOR("#8b96a3");

// The pad is a part of the diameter; the fractions after it are parts of the padded radius.
constexpr double PAD_FRACTION = 0.03;
constexpr double INNER_RADIUS_FRACTION = 0.58;
constexpr double TICK_INNER_FRACTION = 0.8;
constexpr double TICK_OUTER_FRACTION = 0.94;
constexpr double TRACK_RADIUS_FRACTION = 0.86;
constexpr double NEEDLE_LENGTH_FRACTION = 0.68;
constexpr double CAP_RADIUS_FRACTION = 0.07;
// Pen widths are in design units too, so they grow with the painter's scale.
constexpr double LINE_WIDTH = 1.0;
constexpr double ARC_WIDTH = 3.0;
constexpr double METER_NEEDLE_WIDTH = 3.0;
constexpr double DEGREES_PER_ARC_STEP = 4.0;
constexpr int MIN_ARC_STEPS = 6;
// Keeps every arc a bounded polyline whatever span it is asked for.
constexpr int METER_MAX_ARC_STEPS = 80;
// How far the backing of the boost value reaches beyond its text, sideways.
constexpr double VALUE_BACKING_MARGIN = 1.0;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

// The shorter side sets the diameter, so the circle fits a box that is not square. For 76 units
// the pad is 2.28 on each side and the radius 35.72. The radius is computed from diameter_, which
// must stay declared before it.
EngineMeterPainter::EngineMeterPainter(QPainter& painter, const QRectF& square)
    : painter_(painter),
      centre_(square.center()),
      diameter_(std::min(square.width(), square.height())),
      radius_((diameter_ - 2.0 * std::max(1.0, diameter_ * PAD_FRACTION)) / 2.0)
{
}

QPointF EngineMeterPainter::point_at(double degrees, double radius) const
{
    const double angle = radians(degrees);
    // Sine goes to x and minus cosine to y because 0 degrees is up and y grows downwards: 90
    // degrees lands to the right of the centre.
    return {centre_.x() + radius * std::sin(angle), centre_.y() - radius * std::cos(angle)};
}

double EngineMeterPainter::track_radius() const
{
    return radius_ * TRACK_RADIUS_FRACTION;
}

double EngineMeterPainter::needle_length() const
{
    return radius_ * NEEDLE_LENGTH_FRACTION;
}

double EngineMeterPainter::cap_radius() const
{
    // About 2.5 units at the present size; the floor of 2 keeps the cap visible on a smaller
    // meter.
    return std::max(2.0, radius_ * CAP_RADIUS_FRACTION);
}

int EngineMeterPainter::point_size(double fraction_of_diameter, int minimum) const
{
    // The cast drops the fraction: 76 * 0.105 = 7.98 gives 7 points, not 8.
    return std::max(minimum, static_cast<int>(diameter_ * fraction_of_diameter));
}

void EngineMeterPainter::draw_shell(std::initializer_list<double> tick_degrees) const
{
    painter_.save();
    painter_.setPen(QPen(METER_OUTLINE_COLOR, LINE_WIDTH));
    painter_.setBrush(METER_FACE_COLOR);
    painter_.drawEllipse(centre_, radius_, radius_);
    painter_.setBrush(Qt::NoBrush);
    const double inner_radius = radius_ * INNER_RADIUS_FRACTION;
    painter_.drawEllipse(centre_, inner_radius, inner_radius);
    painter_.setPen(QPen(METER_TICK_COLOR, LINE_WIDTH));
    for (const double degrees : tick_degrees) {
        // Ticks run from about 28.6 to 33.6 units out, and the 3 unit wide track is centred at
        // about 30.7. An arc drawn later therefore covers a tick's middle and leaves both ends
        // showing.
        painter_.drawLine(point_at(degrees, radius_ * TICK_INNER_FRACTION),
                          point_at(degrees, radius_ * TICK_OUTER_FRACTION));
    }
    painter_.restore();
}

void EngineMeterPainter::draw_arc(double from, double to, const QColor& color) const
{
    // The span may be negative, in which case the arc runs counter-clockwise; the boost meter uses
    // this for vacuum.
    const double span = to - from;
    if (!std::isfinite(span)) {
        return;
    }
    // One step for each 4 degrees: 120 degrees takes 30 steps. A span of 3 degrees would truncate
    // to 0 and leave nothing to divide by, so at least 6 are used.
    const int steps =
        std::clamp(static_cast<int>(std::abs(span) / DEGREES_PER_ARC_STEP), MIN_ARC_STEPS, METER_MAX_ARC_STEPS);
    QPolygonF arc;
    for (int step = 0; step <= steps; ++step) {
        arc << point_at(from + span * step / steps, track_radius());
    }
    painter_.save();
    painter_.setPen(QPen(color, ARC_WIDTH));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPolyline(arc);
    painter_.restore();
}

void EngineMeterPainter::draw_trail(const NeedleTrail& trail, const std::array<QColor, 3>& colors) const
{
    // The shared trail routine gets this meter's geometry through the callback, so the trail turns
    // about the same centre as the needle.
    draw_needle_trail(
        painter_, trail, colors, [this](double degrees, double radius) { return point_at(degrees, radius); },
        cap_radius(), needle_length());
}

void EngineMeterPainter::draw_needle(double degrees, const QColor& color) const
{
    painter_.save();
    painter_.setPen(QPen(color, METER_NEEDLE_WIDTH, Qt::SolidLine, Qt::RoundCap));
    painter_.drawLine(centre_, point_at(degrees, needle_length()));
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    // The cap is drawn after the line so that it covers the needle's inner end.
    painter_.drawEllipse(centre_, cap_radius(), cap_radius());
    painter_.restore();
}

void EngineMeterPainter::draw_unit_label(const QString& label, int point_size) const
{
    // The box ends 0.42 of the radius above the centre, about 15 units, and is 12 units high
    // whatever the diameter.
    const QRectF box(centre_.x() - 22.0, centre_.y() - radius_ * 0.42 - 12.0, 44.0, 12.0);
    draw_text(box, Qt::AlignCenter, label, point_size, UNIT_LABEL_COLOR);
}

void EngineMeterPainter::draw_centred_value(const QString& value, int point_size, const QColor& color) const
{
    // The box starts 16 units below the centre. The power needle at its limit of 120 degrees dips
    // only about 12, so this value can be drawn before the needle without being crossed.
    const QRectF box(centre_.x() - 26.0, centre_.y() + 16.0, 52.0, 14.0);
    draw_text(box, Qt::AlignCenter, value, point_size, color);
}

void EngineMeterPainter::draw_right_value(const QString& value, int point_size, const QColor& color) const
{
    // At a radius of 35.72 the box is about 48.6 units wide and its right edge lies about 32.9
    // right of the centre. Longer values grow to the left from that edge.
    const double width = std::max(40.0, radius_ * 1.36);
    const double right = centre_.x() + radius_ * 0.92;
    const QRectF box(right - width, centre_.y() + radius_ * 0.05 - 10.0, width, 14.0);
    constexpr int flags = Qt::AlignRight | Qt::AlignVCenter;
    // At high boost the needle and the active arc pass right where the value
    // stands and would hide its last digit ("1.1" read "1."): the value goes
    // over them on a patch of the face's own colour.
    painter_.save();
    painter_.setFont(hud_mono_font(point_size));
    // Measured with the same font, box and flags that draw_text uses below; if one of them
    // differed, the patch would no longer lie under the text.
    const QRectF text = painter_.boundingRect(box, flags, value);
    painter_.fillRect(text.adjusted(-VALUE_BACKING_MARGIN, 0.0, VALUE_BACKING_MARGIN, 0.0), METER_FACE_COLOR);
    painter_.restore();
    draw_text(box, flags, value, point_size, color);
}

void EngineMeterPainter::draw_text(const QRectF& box, int flags, const QString& text, int point_size,
                                   const QColor& color) const
{
    painter_.save();
    painter_.setFont(hud_mono_font(point_size));
    painter_.setPen(color);
    painter_.drawText(box, flags, text);
    painter_.restore();
}

}  // namespace orv
