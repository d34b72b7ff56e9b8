/*
 * Draws the parts of one trigger gauge, taking angles and radii from the geometry and turning them
 * into polygons and lines. Wall and vibration lengths grow with force and amplitude, while the
 * other parts have fixed proportions. Each drawing method sets the pen and brush it needs and
 * leaves them changed on the shared painter. Later calls paint over earlier ones, so the opaque
 * dial has to be drawn before the parts that lie on it.
 */
#include "hud/trigger_hud_gauge_painter.h"

#include "common/numeric.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace orv {

namespace {

const QColor DIAL_COLOR("#151a20");
const QColor DIAL_EDGE_COLOR("#252c35");
const QColor GAUGE_TICK_COLOR("#d6dde5");
const QColor PRESSED_LINE_COLOR("#3a4652");
const QColor WALL_COLOR("#8c0437");
const QColor WALL_EDGE_COLOR("#bd1051");
const QColor VIBRATION_BAR_COLOR("#ff37c7");
const std::array<QColor, 3> VIBRATION_TRAIL_COLORS{QColor("#4b0638"), QColor("#8d0b69"), QColor("#d516a0")};

constexpr int ARC_STEPS = 20;
constexpr double THIN_PEN = 1.0;
constexpr double NEEDLE_PEN = 3.0;
constexpr double VIBRATION_BAR_PEN = 5.0;
constexpr double TRAIL_PEN = 2.0;
// Closer than this to the pressed end the fan would be a sliver.
constexpr double MIN_FAN_DEGREES = 2.0;
constexpr double MIN_WALL_DEGREES = 1.0;
constexpr double GAUGE_MAX_FORCE = 255.0;
constexpr double WALL_REACH = 1.08;
constexpr double WALL_INNER_FRACTION = 0.4;
constexpr double VIBRATION_BASE_REACH = 1.08;
constexpr double VIBRATION_MAX_REACH = 1.14;
constexpr double VIBRATION_INNER_FRACTION = 0.4;
// A trail step across more than half a turn is a wrap, not a swing: it is
// drawn only this far behind the newer angle.
constexpr double TRAIL_WRAP_DEGREES = 180.0;
constexpr double TRAIL_WRAPPED_DEGREES = 42.0;
constexpr double DEGREES_PER_TRAIL_STEP = 4.0;
constexpr int MIN_TRAIL_STEPS = 2;
constexpr int MAX_TRAIL_STEPS = 10;
// The oldest pair of the trail is the faintest.
constexpr int OLDEST_TRAIL_ALPHA = 78;
constexpr int TRAIL_ALPHA_PER_PAIR = 38;
constexpr int MIN_TRAIL_ALPHA = 45;

constexpr double LABEL_WIDTH = 32.0;
constexpr double GAUGE_LABEL_HEIGHT = 16.0;
constexpr double LABEL_DROP = 2.0;
constexpr double LABEL_DEGREES = 240.0;
constexpr double LABEL_FONT_FRACTION = 0.091;
constexpr int MIN_LABEL_FONT = 5;

QPen round_pen(const QColor& color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap);
}

}  // namespace

TriggerHudGaugePainter::TriggerHudGaugePainter(QPainter& painter, const TriggerHudGaugeGeometry& geometry)
    : painter_(painter), geometry_(geometry)
{
}

QPolygonF TriggerHudGaugePainter::ring_sector(double from_degrees, double to_degrees, double inner,
                                              double outer) const
{
    QPolygonF sector;
    // The outer arc is walked forwards and the inner one backwards, so the 42 points form one
    // simple outline; walking both the same way would make the edges cross. The angles may be
    // given in either order. The product with the step is a double before the division, so from 90
    // to 210 step 5 lands on 120, not on a truncated value.
    for (int step = 0; step <= ARC_STEPS; ++step) {
        sector << geometry_.point_at(from_degrees + (to_degrees - from_degrees) * step / ARC_STEPS, outer);
    }
    for (int step = ARC_STEPS; step >= 0; --step) {
        sector << geometry_.point_at(from_degrees + (to_degrees - from_degrees) * step / ARC_STEPS, inner);
    }
    return sector;
}

void TriggerHudGaugePainter::fill_ring_sector(double from_degrees, double to_degrees, double inner, double outer,
                                              const QColor& color) const
{
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    painter_.drawPolygon(ring_sector(from_degrees, to_degrees, inner, outer));
}

void TriggerHudGaugePainter::draw_radial_line(double degrees, double inner, double outer, const QColor& color,
                                              double width) const
{
    painter_.setPen(round_pen(color, width));
    painter_.drawLine(geometry_.point_at(degrees, inner), geometry_.point_at(degrees, outer));
}

void TriggerHudGaugePainter::draw_dial() const
{
    const double inner = geometry_.inner_radius();
    const double outer = geometry_.radius();
    fill_ring_sector(TRIGGER_PRESSED_DEGREES, TRIGGER_RELEASED_DEGREES, inner, outer, DIAL_COLOR);
    painter_.setPen(QPen(DIAL_EDGE_COLOR, THIN_PEN));
    // fill_ring_sector leaves its brush on the painter, so without this the outline would fill the
    // dial a second time.
    painter_.setBrush(Qt::NoBrush);
    // The closed outline is both arcs and both radial edges.
    painter_.drawPolygon(ring_sector(TRIGGER_PRESSED_DEGREES, TRIGGER_RELEASED_DEGREES, inner, outer));
    for (const double tick : {TRIGGER_RELEASED_DEGREES, TRIGGER_PRESSED_DEGREES}) {
        draw_radial_line(tick, geometry_.tick_inner_radius(), outer, GAUGE_TICK_COLOR, THIN_PEN);
    }
}

void TriggerHudGaugePainter::draw_label(const QString& label, const QColor& color) const
{
    // The anchor at 240 degrees lies past the released end at 210, so the label stands beside the
    // dial, to the left of and below the centre. The box is centred on the anchor horizontally and
    // ends 2 units below it.
    const QPointF anchor = geometry_.point_at(LABEL_DEGREES, geometry_.label_radius());
    const QRectF box(anchor.x() - LABEL_WIDTH / 2.0, anchor.y() + LABEL_DROP - GAUGE_LABEL_HEIGHT, LABEL_WIDTH,
                     GAUGE_LABEL_HEIGHT);
    // The font follows the cell: a width of 100 gives size 9, while a width of 40 would give less
    // than 4 and is raised to 5.
    const auto font_size = std::max<std::int64_t>(MIN_LABEL_FONT,
                                                  truncate_to_int(geometry_.cell_width() * LABEL_FONT_FRACTION));
    painter_.setFont(hud_mono_font(static_cast<int>(font_size)));
    painter_.setPen(color);
    painter_.drawText(box, Qt::AlignCenter, label);
}

void TriggerHudGaugePainter::draw_remaining_travel(double needle_degrees, const QColor& color) const
{
    // At 99 percent of travel the needle is at 91.2 degrees and no fan is drawn; at 98 percent it
    // is at 92.4 and the fan appears.
    if (std::abs(needle_degrees - TRIGGER_PRESSED_DEGREES) < MIN_FAN_DEGREES) {
        return;
    }
    fill_ring_sector(TRIGGER_PRESSED_DEGREES, needle_degrees, geometry_.inner_radius(), geometry_.fan_radius(),
                     color);
}

void TriggerHudGaugePainter::draw_wall(double force, double start_percent, double end_percent) const
{
    const double start = trigger_travel_degrees(start_percent);
    const double end = trigger_travel_degrees(end_percent);
    // The negated comparison also rejects a NaN force, which "force <= 0.0" would let through. One
    // degree is about 0.83 percent of travel, so a wall from 40 to 40.5 percent (0.6 degrees) is
    // left out.
    if (!(force > 0.0) || std::abs(start - end) < MIN_WALL_DEGREES) {
        return;
    }
    const double needle = geometry_.needle_length();
    // The outer edge moves from the needle's tip to just past the dial. With a radius of 100 it
    // lies near 82 for a tiny force, at 95 for 127.5 and at 108 for 255.
    const double outer =
        needle +
        (geometry_.radius() * WALL_REACH - needle) * clamp_finite(force, 0.0, GAUGE_MAX_FORCE) / GAUGE_MAX_FORCE;
    // The inner edge is a share of the outer one, so a stronger wall also starts further from the
    // centre.
    const double inner = outer * WALL_INNER_FRACTION;
    fill_ring_sector(start, end, inner, outer, WALL_COLOR);
    draw_radial_line(start, inner, outer, WALL_EDGE_COLOR, THIN_PEN);
    draw_radial_line(end, inner, outer, WALL_EDGE_COLOR, THIN_PEN);
}

void TriggerHudGaugePainter::draw_vibration(double bar_degrees, double amplitude, const NeedleTrail& history) const
{
    // With a radius of 100 the bar ends at 88.56 for amplitude 0, at 101.28 for 0.5 and at 114 for
    // 1, so it sticks out beyond the needle's tip even at its shortest.
    const double base = geometry_.needle_length() * VIBRATION_BASE_REACH;
    const double outer =
        base + (geometry_.radius() * VIBRATION_MAX_REACH - base) * clamp_finite(amplitude, 0.0, 1.0);
    const double inner = std::max(1.0, outer * VIBRATION_INNER_FRACTION);
    // The trail goes first so that the bar lies on top of its own smear.
    draw_trail(history, inner, outer);
    draw_radial_line(bar_degrees, inner, outer, VIBRATION_BAR_COLOR, VIBRATION_BAR_PEN);
}

// Each pair of remembered angles, oldest first and darkest, is drawn as a
// fan of short slanted strokes from the earlier to the later angle, so the
// swing leaves a brush-like smear.
void TriggerHudGaugePainter::draw_trail(const NeedleTrail& history, double inner, double outer) const
{
    const auto& angles = history.angles();
    // Adding 1 to the index instead of subtracting 1 from the size keeps an empty or single-angle
    // history from wrapping the unsigned size. The three colours limit the trail to three pairs,
    // that is four angles.
    for (std::size_t pair = 0; pair + 1 < angles.size() && pair < VIBRATION_TRAIL_COLORS.size(); ++pair) {
        const double next = angles[pair + 1];
        double current = angles[pair];
        if (std::abs(next - current) > TRAIL_WRAP_DEGREES) {
            // The sign of the jump is kept: from 10 to 200 degrees the start becomes 158, still
            // below the newer angle.
            current = next - std::copysign(TRAIL_WRAPPED_DEGREES, next - current);
        }
        const double delta = next - current;
        // Longer swings get more strokes, within 2 to 10: a delta of 12 degrees gives 3 + 2 = 5, a
        // bar at rest gives 2, and 42 degrees is cut to 10.
        const int steps = static_cast<int>(std::clamp<std::int64_t>(
            truncate_to_int(std::abs(delta) / DEGREES_PER_TRAIL_STEP) + MIN_TRAIL_STEPS, MIN_TRAIL_STEPS, MAX_TRAIL_STEPS));
        QColor color = VIBRATION_TRAIL_COLORS[pair];
        // Opacity rises towards the newest pair: 78, then 116, then 154.
        color.setAlpha(std::max(MIN_TRAIL_ALPHA, OLDEST_TRAIL_ALPHA + static_cast<int>(pair) * TRAIL_ALPHA_PER_PAIR));
        painter_.setPen(round_pen(color, TRAIL_PEN));
        for (int step = 0; step < steps; ++step) {
            // Each stroke starts on the inner radius and ends one step further on the outer
            // radius, which gives the slant.
            painter_.drawLine(geometry_.point_at(current + delta * step / steps, inner),
                              geometry_.point_at(current + delta * (step + 1) / steps, outer));
        }
    }
}

void TriggerHudGaugePainter::draw_needle(double needle_degrees, const QColor& color) const
{
    // The mark of the pressed end comes before the needle, so a fully pressed needle covers it.
    draw_radial_line(TRIGGER_PRESSED_DEGREES, geometry_.inner_radius(), geometry_.radius(), PRESSED_LINE_COLOR,
                     THIN_PEN);
    draw_radial_line(needle_degrees, geometry_.inner_radius(), geometry_.needle_length(), color, NEEDLE_PEN);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    const double cap = geometry_.cap_radius();
    // The cap sits at the needle's inner end, on the inner radius, not at the centre of the gauge.
    painter_.drawEllipse(geometry_.point_at(needle_degrees, geometry_.inner_radius()), cap, cap);
}

}  // namespace orv
