/*
 * Paints a round RPM gauge back to front from ready-made values: face, zones and ticks, then a
 * transparent hole, and over it the needles, gear and speed. The painter object lives for one call
 * and only borrows the painter and the values, so the caller's trail is what carries motion from
 * one repaint to the next. Ratios of the scale become angles through RpmGauge; a higher ratio
 * gives a smaller angle, so adding degrees moves back below zero and subtracting runs past the
 * end.
 */
#include "hud/rpm_classic_painter.h"

#include "hud/hud_paint_tools.h"
#include "hud/rpm_gauge_geometry.h"
#include "hud/rpm_hud_overlay.h"
#include "hud/rpm_hud_values.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace orv {

namespace {

constexpr QPointF CENTRE(RpmHudOverlay::WIDTH / 2.0, RpmHudOverlay::HEIGHT / 2.0);
// For the 160 × 160 square this is 78. The rim's pen is 1 wide and centred on the edge, so it
// reaches 78.5 and is not cut off at 80.
constexpr double OUTER = std::min(RpmHudOverlay::WIDTH, RpmHudOverlay::HEIGHT) / 2.0 - 2.0;
constexpr double INNER = OUTER * 0.48;

constexpr const char* CLASSIC_OUTLINE_COLOR = "#252c35";
constexpr double OUTLINE_WIDTH = 1.0;
constexpr const char* CLASSIC_FACE_COLOR = "#151a20";

// The low band starts a little before the 0 mark so the gauge reads as
// continuing below it.
constexpr double LOW_BAND_INNER = OUTER * 0.86;
constexpr double LOW_BAND_LEAD_DEGREES = 5.0;
constexpr int LOW_BAND_STEPS = 36;
constexpr const char* LOW_BAND_COLOR = "#20272f";

constexpr const char* SHIFT_ZONE_COLOR = "#805200";
constexpr const char* RED_ZONE_COLOR = "#8C0437";
// The red zone runs on past the last tick, like a painted dial's.
constexpr double ZONE_OVERRUN_DEGREES = 7.0;
constexpr double ZONE_DEGREES_PER_STEP = 6.0;
constexpr int ZONE_MIN_STEPS = 3;

// About 48.4, between the hole (37.44) and the low band (67.08), so the line crosses the zones and
// has to be drawn after them.
constexpr double DESIGN_LINE_RADIUS = INNER + (OUTER - INNER) * 0.27;
constexpr int DESIGN_LINE_STEPS = 80;

constexpr double TICK_STEP_RPM = 1000.0;
constexpr double TICK_INNER = OUTER * 0.88;
constexpr double TICK_OUTER = OUTER * 0.97;
constexpr double TICK_LABEL_RADIUS = OUTER * 0.8;
constexpr QSizeF TICK_LABEL_BOX(20.0, 14.0);
constexpr int TICK_LABEL_FONT_SIZE = 8;
constexpr const char* CLASSIC_TICK_COLOR = "#eef3f4";

// 37.44 × 0.68 − 5 is about 20.5, inside the hole of radius 37.44, so both needles reach into it.
// The max keeps the radius from turning negative at smaller proportions.
constexpr double NEEDLE_INNER = std::max(0.0, INNER * 0.68 - 5.0);
constexpr double NEEDLE_OUTER = OUTER * 0.92;
constexpr const char* GUIDE_COLOR = "#ff304f";
constexpr double GUIDE_WIDTH = 2.4;
constexpr const char* NEEDLE_COLOR = "#f1c40f";
constexpr double CLASSIC_NEEDLE_WIDTH = 4.0;
// The last colour equals NEEDLE_COLOR, so the newest band blends into the needle; change the two
// together.
constexpr std::array<const char*, 3> TRAIL_COLORS{"#3a3008", "#5c4a0b", "#f1c40f"};

constexpr QSizeF CLASSIC_GEAR_BOX(84.0, 56.0);
constexpr int CLASSIC_GEAR_FONT_SIZE = std::max(16, static_cast<int>(OUTER * 0.342));
constexpr const char* GEAR_OUTLINE_COLOR = "#11161c";
constexpr int GEAR_OUTLINE_THICKNESS = 2;

constexpr QPointF SPEED_ANCHOR(CENTRE.x() + OUTER * 0.61 - 7.0, CENTRE.y() + OUTER * 0.82 + 3.0);
constexpr QRectF SPEED_LABEL_BOX(SPEED_ANCHOR.x() - 54.0, SPEED_ANCHOR.y() - OUTER * 0.31 - 14.0, 54.0, 14.0);
constexpr QRectF SPEED_NUMBER_BOX(SPEED_ANCHOR.x() - 58.0, SPEED_ANCHOR.y() - 24.0, 58.0, 24.0);
constexpr int CLASSIC_SPEED_LABEL_FONT_SIZE = 7;
constexpr int CLASSIC_SPEED_NUMBER_FONT_SIZE = std::max(13, static_cast<int>(OUTER * 0.245));
constexpr const char* SPEED_LABEL_COLOR = "#9aa4af";
constexpr const char* SPEED_NUMBER_COLOR = "#eef3f4";

QPen round_pen(const char* color, double width)
{
    return QPen(QColor(color), width, Qt::SolidLine, Qt::RoundCap);
}

QRectF box_around(QPointF middle, QSizeF size)
{
    return {middle.x() - size.width() / 2.0, middle.y() - size.height() / 2.0, size.width(), size.height()};
}

// Draws the steps in order; each sets its own pen and brush.
class ClassicGaugePainter {
public:
    ClassicGaugePainter(QPainter& painter, const RpmHudValues& values) : painter_(painter), values_(values) {}

    // The zones run to the centre and must come before clear_centre, which erases them there. The
    // needles and the gear must come after it, or they would lose their inner parts.
    void paint(NeedleTrail& trail)
    {
        paint_face();
        paint_low_band();
        fill_sector(values_.classic_shift_start, values_.classic_red_start, SHIFT_ZONE_COLOR);
        fill_sector(values_.classic_red_start, 1.0, RED_ZONE_COLOR);
        paint_design_line();
        paint_ticks();
        clear_centre();
        paint_guide_needle();
        // Pushed before the trail is drawn, so the newest pair of angles ends exactly where
        // paint_needle puts the needle.
        trail.push(RpmGauge::angle_for(values_.ratio));
        paint_trail(trail);
        paint_needle();
        paint_gear();
        paint_speed();
    }

private:
    void paint_face()
    {
        painter_.setPen(QPen(QColor(CLASSIC_OUTLINE_COLOR), OUTLINE_WIDTH));
        painter_.setBrush(QColor(CLASSIC_FACE_COLOR));
        painter_.drawEllipse(CENTRE, OUTER, OUTER);
    }

    void paint_low_band()
    {
        const double from = RpmGauge::angle_for(0.0) + LOW_BAND_LEAD_DEGREES;
        const double to = RpmGauge::angle_for(values_.classic_shift_start);
        fill(gauge_.ring(LOW_BAND_INNER, OUTER, from, to, LOW_BAND_STEPS), LOW_BAND_COLOR);
    }

    // A pie sector from the centre; one that reaches the scale's end runs on
    // past it.
    void fill_sector(double from_ratio, double to_ratio, const char* color)
    {
        // An empty or reversed zone draws nothing. With a red start of 1.0 the red call returns
        // here, and the shift zone, now ending at 1.0, takes the overrun instead.
        if (to_ratio <= from_ratio) {
            return;
        }
        const double from = RpmGauge::angle_for(from_ratio);
        // A sector up to 1.0 ends 7 degrees beyond the last mark, one up to 0.9 exactly at its own
        // ratio.
        const double to = RpmGauge::angle_for(to_ratio) - (to_ratio >= 1.0 ? ZONE_OVERRUN_DEGREES : 0.0);
        QPolygonF sector = gauge_.arc(OUTER, from, to, arc_steps(to - from, ZONE_DEGREES_PER_STEP, ZONE_MIN_STEPS));
        // The centre as first point turns the arc into a pie slice; drawPolygon closes the edge
        // back to it.
        sector.prepend(CENTRE);
        fill(sector, color);
    }

    void fill(const QPolygonF& polygon, const char* color)
    {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(QColor(color));
        painter_.drawPolygon(polygon);
    }

    void paint_design_line()
    {
        painter_.setPen(QPen(QColor(CLASSIC_OUTLINE_COLOR), OUTLINE_WIDTH));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPolyline(gauge_.arc(DESIGN_LINE_RADIUS, RpmGauge::angle_for(1.0), RpmGauge::angle_for(0.0),
                                         DESIGN_LINE_STEPS));
    }

    void paint_ticks()
    {
        painter_.setPen(QPen(QColor(CLASSIC_TICK_COLOR), OUTLINE_WIDTH));
        painter_.setFont(hud_mono_font(TICK_LABEL_FONT_SIZE));
        for (int thousands = 0; thousands < values_.tick_count; ++thousands) {
            // The double step keeps this a floating-point division: at a scale maximum of 8000 the
            // mark 3 sits at 3000 / 8000 = 0.375. The maximum must not be zero.
            const double angle = RpmGauge::angle_for(thousands * TICK_STEP_RPM / values_.scale_max_rpm);
            painter_.drawLine(gauge_.point_at(angle, TICK_INNER), gauge_.point_at(angle, TICK_OUTER));
            painter_.drawText(box_around(gauge_.point_at(angle, TICK_LABEL_RADIUS), TICK_LABEL_BOX), Qt::AlignCenter,
                              QString::number(thousands));
        }
    }

    // The centre is see-through, so the gear floats over the game.
    void clear_centre()
    {
        painter_.save();
        // Clear mode makes the covered pixels transparent whatever the brush colour, so the target
        // needs an alpha channel. Without the restore() below, all later drawing would erase too.
        painter_.setCompositionMode(QPainter::CompositionMode_Clear);
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(Qt::black);
        painter_.drawEllipse(CENTRE, INNER, INNER);
        painter_.restore();
        painter_.setPen(QPen(QColor(CLASSIC_OUTLINE_COLOR), OUTLINE_WIDTH));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawEllipse(CENTRE, INNER, INNER);
    }

    void paint_guide_needle()
    {
        // A ratio of zero means no guide needle. The yellow needle is wider and drawn later, so it
        // covers this one where the two coincide.
        if (values_.guide_ratio > 0.0) {
            paint_needle_line(RpmGauge::angle_for(values_.guide_ratio), round_pen(GUIDE_COLOR, GUIDE_WIDTH));
        }
    }

    void paint_trail(const NeedleTrail& trail)
    {
        const std::array<QColor, 3> colors{QColor(TRAIL_COLORS[0]), QColor(TRAIL_COLORS[1]),
                                           QColor(TRAIL_COLORS[2])};
        // The bands start at INNER, not at NEEDLE_INNER, which keeps the hole behind the gear free
        // of them.
        draw_needle_trail(
            painter_, trail, colors, [this](double angle, double radius) { return gauge_.point_at(angle, radius); },
            INNER, NEEDLE_OUTER);
    }

    void paint_needle()
    {
        paint_needle_line(RpmGauge::angle_for(values_.ratio), round_pen(NEEDLE_COLOR, CLASSIC_NEEDLE_WIDTH));
    }

    void paint_needle_line(double angle, const QPen& pen)
    {
        painter_.setPen(pen);
        painter_.drawLine(gauge_.point_at(angle, NEEDLE_INNER), gauge_.point_at(angle, NEEDLE_OUTER));
    }

    void paint_gear()
    {
        // draw_outlined_text takes no font, so the painter's must be set first. Thickness 2 gives
        // 12 offset copies in the outline colour under the one in the gear colour.
        painter_.setFont(hud_mono_font(CLASSIC_GEAR_FONT_SIZE));
        draw_outlined_text(painter_, box_around(CENTRE, CLASSIC_GEAR_BOX), Qt::AlignCenter, values_.gear_text,
                           QColor(values_.gear_color), QColor(GEAR_OUTLINE_COLOR), GEAR_OUTLINE_THICKNESS);
    }

    // The unit hangs from the top of its box right above the number's box,
    // both flush right, so the two read as one block in the lower right.
    void paint_speed()
    {
        painter_.setFont(hud_mono_font(CLASSIC_SPEED_LABEL_FONT_SIZE));
        painter_.setPen(QColor(SPEED_LABEL_COLOR));
        painter_.drawText(SPEED_LABEL_BOX, Qt::AlignRight | Qt::AlignTop, values_.speed_label);
        painter_.setFont(hud_mono_font(CLASSIC_SPEED_NUMBER_FONT_SIZE));
        painter_.setPen(QColor(SPEED_NUMBER_COLOR));
        painter_.drawText(SPEED_NUMBER_BOX, Qt::AlignRight | Qt::AlignTop, values_.speed_text);
    }

    QPainter& painter_;
    const RpmHudValues& values_;
    RpmGauge gauge_{CENTRE};
};

}  // namespace

void paint_rpm_classic(QPainter& painter, const RpmHudValues& values, NeedleTrail& trail)
{
    ClassicGaugePainter(painter, values).paint(trail);
}

}  // namespace orv
