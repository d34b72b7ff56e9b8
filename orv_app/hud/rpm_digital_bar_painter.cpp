/*
 * Paints a horizontal RPM bar by laying runs of equal segments over each other, so a later run
 * decides the colour a segment ends up with. The segment indices and the marker's visibility
 * arrive already worked out in the values; the code here only turns them into positions. The texts
 * come last, and the speed is laid out from right to left by measuring each part in the font it is
 * drawn with.
 */
#include "hud/rpm_digital_bar_painter.h"

#include "hud/hud_paint_tools.h"
#include "hud/rpm_flat_style.h"
#include "hud/rpm_hud_overlay.h"
#include "hud/rpm_hud_values.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace orv {

namespace {

using Rpm = RpmHudOverlay;

constexpr QRectF TRACK(Rpm::DIGITAL_TRACK_X, Rpm::DIGITAL_TRACK_Y, Rpm::DIGITAL_TRACK_WIDTH,
                       Rpm::DIGITAL_TRACK_HEIGHT);
constexpr double SEGMENT_STEP = Rpm::DIGITAL_TRACK_WIDTH / Rpm::DIGITAL_SEGMENT_COUNT;
// The gap is taken from each segment's right side, so the last one ends a gap short of the track's
// edge. The floor of 1 keeps segments visible if the gap nears the step.
constexpr double SEGMENT_WIDTH = std::max(1.0, SEGMENT_STEP - Rpm::DIGITAL_SEGMENT_GAP);
// The marker stands out above and below the track.
constexpr double MARKER_OVERHANG = 8.0;

constexpr QRectF DIGITAL_GEAR_BOX(2.0, 9.0, 50.0, 78.0);
constexpr int DIGITAL_GEAR_FONT_SIZE = 42;
constexpr QRectF RPM_BOX(TRACK.center().x() - 64.0, 0.0, 128.0, 28.0);
constexpr double SPEED_BASELINE = 64.0;
constexpr double SPEED_LABEL_RIGHT = 497.0;
constexpr int DIGITAL_SPEED_LABEL_FONT_SIZE = 12;
constexpr int DIGITAL_SPEED_NUMBER_FONT_SIZE = 32;
constexpr double SPEED_NUMBER_GAP = 4.0;

// Draws the steps in order; each sets its own pen and brush.
class DigitalBarPainter {
public:
    DigitalBarPainter(QPainter& painter, const RpmHudValues& values) : painter_(painter), values_(values) {}

    void paint()
    {
        fill_segments(0, Rpm::DIGITAL_SEGMENT_COUNT, FLAT_UNLIT_COLOR);
        fill_segments(values_.digital_red_start_index, Rpm::DIGITAL_SEGMENT_COUNT, FLAT_RED_COLOR);
        // Between the two fills on purpose: the marker lies over the unlit and red segments, while
        // lit segments cover it inside the track.
        paint_marker();
        fill_segments(0, values_.digital_lit_segments, FLAT_LIT_COLOR);
        outline_track();
        paint_texts();
    }

private:
    void fill_segments(int first, int end, const char* color)
    {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(QColor(color));
        // `end` is excluded, so a red start equal to the segment count paints nothing. Indices are
        // not clamped here; one outside the count would land beside the track.
        for (int index = first; index < end; ++index) {
            painter_.drawRect(QRectF(TRACK.x() + index * SEGMENT_STEP, TRACK.y(), SEGMENT_WIDTH, TRACK.height()));
        }
    }

    // Hidden once the bar reaches it: the lit bar itself then shows the
    // driver is at the shift point.
    void paint_marker()
    {
        if (!values_.digital_marker_visible) {
            return;
        }
        const double x = TRACK.x() + TRACK.width() * values_.guide_ratio;
        // The position is continuous, not rounded to a segment: a ratio of 0.5 is the middle of
        // the track. The square cap of the 4-wide red pen adds 2 to the overhang of 8 at each end.
        const QLineF marker(x, TRACK.top() - MARKER_OVERHANG, x, TRACK.bottom() + MARKER_OVERHANG);
        draw_shift_marker_outline(painter_, marker, Rpm::DIGITAL_MARKER_OUTLINE_WIDTH, off_track());
        draw_shift_marker(painter_, marker);
    }

    static QPainterPath off_track()
    {
        QPainterPath area;
        // The track lies inside the design area, so its points are enclosed twice and the odd-even
        // rule leaves them out. A winding rule would keep them, and the dark outline would spill
        // onto the segments.
        area.setFillRule(Qt::OddEvenFill);
        area.addRect(QRectF(0.0, 0.0, Rpm::DIGITAL_DESIGN_WIDTH, Rpm::DIGITAL_DESIGN_HEIGHT));
        area.addRect(TRACK);
        return area;
    }

    void outline_track()
    {
        painter_.setPen(QPen(QColor(Rpm::MODERN_OUTLINE_COLOR), Rpm::DIGITAL_OUTLINE_WIDTH, Qt::SolidLine,
                             Qt::SquareCap, Qt::MiterJoin));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(TRACK);
    }

    void paint_texts()
    {
        painter_.setFont(hud_mono_font(DIGITAL_GEAR_FONT_SIZE));
        draw_white_text(DIGITAL_GEAR_BOX, values_.gear_text);
        painter_.setFont(hud_mono_font(Rpm::DIGITAL_RPM_FONT_SIZE));
        draw_white_text(RPM_BOX, values_.rpm_text);
        paint_speed();
    }

    // The unit ends at the right edge, the number just before it, on one
    // baseline.
    void paint_speed()
    {
        painter_.setFont(hud_mono_font(DIGITAL_SPEED_LABEL_FONT_SIZE));
        // text_advance measures in the painter's current font, so each setFont must precede its
        // measurement. With advances of 30 and 60 the unit starts at 497 − 30 = 467 and the number
        // at 467 − 4 − 60 = 403; a longer number grows to the left.
        const double label_x = SPEED_LABEL_RIGHT - text_advance(painter_, values_.short_speed_label);
        draw_white_text_at(QPointF(label_x, SPEED_BASELINE), values_.short_speed_label);
        painter_.setFont(hud_mono_font(DIGITAL_SPEED_NUMBER_FONT_SIZE));
        const double number_x = label_x - SPEED_NUMBER_GAP - text_advance(painter_, values_.speed_text);
        draw_white_text_at(QPointF(number_x, SPEED_BASELINE), values_.speed_text);
    }

    void draw_white_text(const QRectF& box, const QString& text)
    {
        draw_outlined_text(painter_, box, Qt::AlignCenter, text, QColor(FLAT_LIT_COLOR),
                           QColor(Rpm::MODERN_OUTLINE_COLOR), Rpm::DIGITAL_TEXT_OUTLINE_THICKNESS);
    }

    void draw_white_text_at(const QPointF& baseline, const QString& text)
    {
        draw_outlined_text_at(painter_, baseline, text, QColor(FLAT_LIT_COLOR), QColor(Rpm::MODERN_OUTLINE_COLOR),
                              Rpm::DIGITAL_TEXT_OUTLINE_THICKNESS);
    }

    QPainter& painter_;
    const RpmHudValues& values_;
};

}  // namespace

void paint_rpm_digital_bar(QPainter& painter, const RpmHudValues& values)
{
    DigitalBarPainter(painter, values).paint();
}

}  // namespace orv
