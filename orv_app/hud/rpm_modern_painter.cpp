/*
 * Paints the round gauge by layering filled ring pieces, a shift marker and outlined texts over
 * each other in a fixed order. The painter object lives for a single call and takes ready-made
 * ratios and strings, so no telemetry is read here. Ratios become angles through RpmGauge, and the
 * bands and the outline share the same two radii, which keeps their edges aligned. Later layers
 * hide earlier ones, so the order in paint() decides what stays visible.
 */
#include "hud/rpm_modern_painter.h"

#include "common/numeric.h"
#include "hud/hud_paint_tools.h"
#include "hud/rpm_flat_style.h"
#include "hud/rpm_gauge_geometry.h"
#include "hud/rpm_hud_overlay.h"
#include "hud/rpm_hud_values.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr QPointF MODERN_CENTRE(RpmHudOverlay::WIDTH / 2.0, RpmHudOverlay::HEIGHT / 2.0);
// Half of 160 less 5 gives a radius of 75, and the inner radius is then 58.5. The 5 units left
// over are what the marker uses beyond the band.
constexpr double MODERN_OUTER = std::min(RpmHudOverlay::WIDTH, RpmHudOverlay::HEIGHT) / 2.0 - 5.0;
constexpr double MODERN_INNER = MODERN_OUTER * 0.78;

constexpr double BAND_DEGREES_PER_STEP = 3.0;
constexpr int BAND_MIN_STEPS = 4;
// The full 240° sweep in 80 pieces is 3° each, the same pitch as BAND_DEGREES_PER_STEP.
constexpr int OUTLINE_STEPS = 80;

// The marker reaches a little into the middle and well out past the band.
constexpr double MARKER_INNER = MODERN_INNER - 2.0;
// Gives 80, half the design square, so a longer marker would run past the edge where it points
// straight up or sideways.
constexpr double MARKER_OUTER = MODERN_OUTER + 5.0;

constexpr int TEXT_OUTLINE_THICKNESS = 1;
constexpr QRectF MODERN_GEAR_BOX(MODERN_CENTRE.x() - 31.0, MODERN_CENTRE.y() - 32.0, 62.0, 64.0);
// Spans y 30 to 48 and ends exactly where the gear box begins, so moving one box means moving the
// other.
constexpr QRectF MODERN_RPM_BOX(MODERN_CENTRE.x() - 36.0, MODERN_CENTRE.y() - 50.0, 72.0, 18.0);
// Rounded to the nearest point: 38 × 0.2 gives 8.
constexpr int RPM_FONT_SIZE =
    static_cast<int>(RpmHudOverlay::MODERN_GEAR_FONT_SIZE * RpmHudOverlay::MODERN_RPM_FONT_RATIO + 0.5);

// Puts the speed's right edge at 80 + 75 × 0.94 = 150.5, which half-even rounding takes to 150.
constexpr double SPEED_RIGHT_SHARE = 0.94;
constexpr double SPEED_LABEL_TOP = MODERN_CENTRE.y() + 13.0;
constexpr double SPEED_LABEL_HEIGHT = 18.0;
constexpr int MODERN_SPEED_LABEL_FONT_SIZE = 12;
// Equals the label's top plus its height (93 + 18 = 111), so the number's box starts where the
// label's ends.
constexpr double SPEED_NUMBER_TOP = MODERN_CENTRE.y() + 31.0;
constexpr double SPEED_NUMBER_HEIGHT = 42.0;
constexpr int MODERN_SPEED_NUMBER_FONT_SIZE = 32;
// A little room beside the text for its outline.
constexpr double SPEED_TEXT_MARGIN = 2.0;

// Draws the steps in order; each sets its own pen and brush.
class ModernGaugePainter {
public:
    // Keeps references only, so the painter and the values must outlive this object.
    ModernGaugePainter(QPainter& painter, const RpmHudValues& values) : painter_(painter), values_(values) {}

    void paint()
    {
        // The unlit band covers the full sweep and red goes over its end. The lit band comes
        // later, so above the shift point white covers the red already passed.
        fill_band(0.0, 1.0, FLAT_UNLIT_COLOR);
        fill_band(values_.red_start, 1.0, FLAT_RED_COLOR);
        if (has_marker()) {
            draw_shift_marker_outline(painter_, marker(), RpmHudOverlay::MODERN_MARKER_OUTLINE_WIDTH, off_band());
        }
        fill_band(0.0, values_.ratio, FLAT_LIT_COLOR);
        outline_band();
        paint_centre_texts();
        paint_speed();
        // The marker stays visible over the lit band and the texts.
        if (has_marker()) {
            draw_shift_marker(painter_, marker());
        }
    }

private:
    // The guide ratio is 0 when no shift point has been learned.
    bool has_marker() const { return values_.guide_ratio > 0.0; }

    QLineF marker() const
    {
        const double angle = RpmGauge::angle_for(values_.guide_ratio);
        return {gauge_.point_at(angle, MARKER_INNER), gauge_.point_at(angle, MARKER_OUTER)};
    }

    // Everything but the band ring: outside the outer circle and inside the
    // inner one.
    QPainterPath off_band() const
    {
        QPainterPath area;
        // Odd-even filling counts the shapes around a point: one outside the outer circle and
        // three inside the inner one are odd and belong to the area, while two on the band are
        // even and leave it out. Winding fill could include the band as well.
        area.setFillRule(Qt::OddEvenFill);
        area.addRect(QRectF(0.0, 0.0, RpmHudOverlay::WIDTH, RpmHudOverlay::HEIGHT));
        area.addEllipse(MODERN_CENTRE, MODERN_OUTER, MODERN_OUTER);
        area.addEllipse(MODERN_CENTRE, MODERN_INNER, MODERN_INNER);
        return area;
    }

    void fill_band(double from_ratio, double to_ratio, const char* color)
    {
        // A ratio of 0 has no lit part and a red start of 1 no red part. Going on would still
        // build a polygon, since arc_steps returns at least the minimum.
        if (to_ratio <= from_ratio) {
            return;
        }
        const double from = RpmGauge::angle_for(from_ratio);
        const double to = RpmGauge::angle_for(to_ratio);
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(QColor(color));
        // Angles fall as ratios rise, from 240° at 0 to 0° at 1, so the span is negative here: the
        // full band gives 0 - 240 = -240.
        const int steps = arc_steps(to - from, BAND_DEGREES_PER_STEP, BAND_MIN_STEPS);
        painter_.drawPolygon(gauge_.ring(MODERN_INNER, MODERN_OUTER, from, to, steps));
    }

    void outline_band()
    {
        painter_.setPen(QPen(QColor(RpmHudOverlay::MODERN_OUTLINE_COLOR), RpmHudOverlay::MODERN_GAUGE_OUTLINE_WIDTH,
                             Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.setBrush(Qt::NoBrush);
        // The ring is one closed polygon, so the stroke also runs across both ends of the band. It
        // follows the fills so that they cannot cover it.
        painter_.drawPolygon(
            gauge_.ring(MODERN_INNER, MODERN_OUTER, RpmGauge::angle_for(0.0), RpmGauge::angle_for(1.0), OUTLINE_STEPS));
    }

    void paint_centre_texts()
    {
        painter_.setFont(hud_mono_font(RpmHudOverlay::MODERN_GEAR_FONT_SIZE));
        draw_white_text(MODERN_GEAR_BOX, Qt::AlignCenter, values_.gear_text);
        painter_.setFont(hud_mono_font(RPM_FONT_SIZE));
        draw_white_text(MODERN_RPM_BOX, Qt::AlignCenter, values_.rpm_text);
    }

    // The unit over the number, both flush with one right edge.
    void paint_speed()
    {
        const double right = round_half_even(MODERN_CENTRE.x() + MODERN_OUTER * SPEED_RIGHT_SHARE);
        // The font must be set before draw_flush_right, which measures the text with this painter.
        painter_.setFont(hud_mono_font(MODERN_SPEED_LABEL_FONT_SIZE));
        draw_flush_right(right, SPEED_LABEL_TOP, SPEED_LABEL_HEIGHT, values_.short_speed_label);
        painter_.setFont(hud_mono_font(MODERN_SPEED_NUMBER_FONT_SIZE));
        draw_flush_right(right, SPEED_NUMBER_TOP, SPEED_NUMBER_HEIGHT, values_.speed_text);
    }

    void draw_flush_right(double right, double top, double height, const QString& text)
    {
        // The box grows leftwards from the fixed right edge: text 38 units wide gets a 40 unit box
        // from 110 to 150.
        const double width = text_advance(painter_, text) + SPEED_TEXT_MARGIN;
        draw_white_text(QRectF(right - width, top, width, height), Qt::AlignRight | Qt::AlignVCenter, text);
    }

    void draw_white_text(const QRectF& box, int flags, const QString& text)
    {
        draw_outlined_text(painter_, box, flags, text, QColor(FLAT_LIT_COLOR),
                           QColor(RpmHudOverlay::MODERN_OUTLINE_COLOR), TEXT_OUTLINE_THICKNESS);
    }

    QPainter& painter_;
    const RpmHudValues& values_;
    RpmGauge gauge_{MODERN_CENTRE};
};

}  // namespace

void paint_rpm_modern(QPainter& painter, const RpmHudValues& values)
{
    ModernGaugePainter(painter, values).paint();
}

}  // namespace orv
