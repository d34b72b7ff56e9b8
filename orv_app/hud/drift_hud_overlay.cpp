/*
 * Paints the Drift HUD from the drift state and telemetry held in the app state. Each repaint
 * first picks one look for the current state and advances the tyre's angle, then draws the card,
 * title and score, bars, tyre and status line in that order, so later parts lie on top of the
 * card. All coordinates are in a fixed 200 by 160 design that the painter is scaled to. The tyre's
 * angle is the only thing this overlay itself carries from one repaint to the next.
 */
#include "hud/drift_hud_overlay.h"

#include "common/numeric.h"
#include "hud/hud_paint_tools.h"
#include "shell/theme.h"
#include "state/app_state.h"
#include "state/hud_readings.h"

#include <QPainter>

#include <array>

namespace orv {

namespace {

const QColor BAR_TRACK("#252c35");
const QColor TYRE_FACE("#5d6368");
const QColor TYRE_RING("#4a5054");
const QColor HUB_RIM("#343a3f");

// What the HUD says and how it colours the title, the tyre and the status
// line in each state of the drift rumble fade.
struct DriftLook {
    const char* title;
    QColor title_color;
    QColor tyre_rim;
    QColor tread_marks;
    const char* status;
    QColor status_color;
};

DriftLook drift_look(const DriftHudState& drift)
{
    // The fade is tested before the drift, so when both flags are set the HUD shows FADE.
    if (drift.fade_active) {
        const QColor accent = palette_color("accent");
        return {"FADE", accent, accent, accent, "DRIFT RUMBLE FADE", accent};
    }
    if (drift.active) {
        const QColor accent_2 = palette_color("accent_2");
        return {"DRIFT", accent_2, QColor("#caa31b"), accent_2, "RUMBLE FADE ARMED", accent_2};
    }
    return {"MONITOR", QColor("#aeb8c4"), QColor("#6f777c"), QColor("#e6ebee"), "RUMBLE FADE READY",
            palette_color("muted")};
}

// The bars: a label, then the bar from 46 units right of the label's start.
constexpr double BAR_LEFT = 10.0;
// Every track therefore starts at 56, which makes the score bar 130 units wide and the component
// bars 65.
constexpr double BAR_OFFSET = 46.0;
constexpr double DRIFT_BAR_HEIGHT = 7.0;
constexpr double LABEL_BASELINE_BELOW_BAR_TOP = 8.0;
constexpr double SCORE_BAR_TOP = 38.0;
constexpr double SCORE_BAR_RIGHT = 186.0;
// Ends short of the tyre, whose left edge is at 160 - 32 = 128.
constexpr double COMPONENT_BAR_RIGHT = 121.0;
struct ComponentRow {
    const char* name;
    double top;
};
// Each name is both the printed label and the key looked up in the drift components, so changing
// one here without the other side leaves its bar empty.
constexpr std::array<ComponentRow, 5> COMPONENT_ROWS{
    {{"over", 57.0}, {"angle", 74.0}, {"drive", 91.0}, {"wheel", 108.0}, {"grip", 125.0}}};

const QPointF TYRE_CENTRE(160.0, 104.0);
constexpr double TYRE_RADIUS = 32.0;
constexpr double RING_RADIUS = TYRE_RADIUS * 0.72;
constexpr double RING_WIDTH = 4.0;
// The stroke is 6.4 wide and centred on radius 25.6, so the marks cover 22.4 to 28.8 and stay
// inside the tyre's edge at 32.
constexpr double TREAD_RADIUS = TYRE_RADIUS - 6.4;
constexpr double TREAD_WIDTH = TYRE_RADIUS * 0.2;
constexpr int TREAD_SPAN_DEGREES = 58;
// The starts are 180 degrees apart, which puts the two marks opposite each other.
constexpr std::array<int, 2> TREAD_START_DEGREES{32, 212};
constexpr double HUB_RADIUS = TYRE_RADIUS * 0.47;
constexpr double HUB_RIM_WIDTH = 2.0;

// The fade engine's score is 0 to 1; a broken one reads as 0.
double shown_fraction(double value)
{
    return clamp_finite(value, 0.0, 1.0);
}

void paint_card(QPainter& painter)
{
    painter.setPen(QPen(palette_color("line"), 1.0));
    painter.setBrush(palette_color("surface"));
    painter.drawRoundedRect(QRectF(1.0, 1.0, 198.0, 158.0), 6.0, 6.0);
}

void paint_title_and_score(QPainter& painter, const DriftLook& look, double score)
{
    draw_text_at(painter, {10.0, 24.0}, hud_sans_font(12, true), look.title_color, QString::fromLatin1(look.title));
    painter.setFont(hud_mono_font(13));
    // No pen is set here, so the number is drawn with whatever pen the painter holds at this
    // point.
    painter.drawText(QRectF(142.0, 8.0, 48.0, 18.0), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(shown_fraction(score), 'f', 2));
}

void paint_bar(QPainter& painter, const char* label, double top, double right, double value, bool hot)
{
    draw_text_at(painter, {BAR_LEFT, top + LABEL_BASELINE_BELOW_BAR_TOP}, hud_sans_font(8, true),
                 palette_color("muted"), QString::fromLatin1(label));
    const double left = BAR_LEFT + BAR_OFFSET;
    const double width = right - left;
    painter.setPen(Qt::NoPen);
    painter.setBrush(BAR_TRACK);
    painter.drawRect(QRectF(left, top, width, DRIFT_BAR_HEIGHT));
    // The fill is rounded to whole design units: a score of 0.5 fills 65 of 130, while 0.003 gives
    // 0.39, rounds to 0 and draws no fill.
    const double filled = round_half_even(width * shown_fraction(value));
    if (filled > 0.0) {
        painter.setBrush(palette_color(hot ? "accent" : "accent_2"));
        painter.drawRect(QRectF(left, top, filled, DRIFT_BAR_HEIGHT));
    }
}

void paint_bars(QPainter& painter, const DriftHudState& drift)
{
    // Only the score bar can turn to the accent colour, and only while the fade is on; the
    // component bars pass false.
    paint_bar(painter, "score", SCORE_BAR_TOP, SCORE_BAR_RIGHT, drift.score, drift.fade_active);
    for (const ComponentRow& row : COMPONENT_ROWS) {
        const double* value = drift.components.get(row.name);
        // A component missing from the state shows as an empty track instead of dropping its row.
        paint_bar(painter, row.name, row.top, COMPONENT_BAR_RIGHT, value ? *value : 0.0, false);
    }
}

void paint_tyre(QPainter& painter, const DriftLook& look, double angle_degrees)
{
    painter.setPen(QPen(look.tyre_rim, 1.0));
    painter.setBrush(TYRE_FACE);
    painter.drawEllipse(TYRE_CENTRE, TYRE_RADIUS, TYRE_RADIUS);
    painter.setPen(QPen(TYRE_RING, RING_WIDTH));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(TYRE_CENTRE, RING_RADIUS, RING_RADIUS);

    // The move and turn below must not outlast the tread marks, or the hub and the status line
    // would be drawn displaced and rotated.
    painter.save();
    // Moving the origin to the tyre's centre before rotating makes the marks spin around the hub
    // rather than around the card's corner.
    painter.translate(TYRE_CENTRE);
    painter.rotate(angle_degrees);
    painter.setPen(QPen(look.tread_marks, TREAD_WIDTH, Qt::SolidLine, Qt::RoundCap));
    const QRectF tread(-TREAD_RADIUS, -TREAD_RADIUS, 2.0 * TREAD_RADIUS, 2.0 * TREAD_RADIUS);
    for (const int start : TREAD_START_DEGREES) {
        // Qt takes arc angles in sixteenths of a degree, so the span of 58 is passed as 928.
        painter.drawArc(tread, start * 16, TREAD_SPAN_DEGREES * 16);
    }
    painter.restore();

    painter.setPen(QPen(HUB_RIM, HUB_RIM_WIDTH));
    painter.setBrush(palette_color("surface"));
    painter.drawEllipse(TYRE_CENTRE, HUB_RADIUS, HUB_RADIUS);
}

}  // namespace

DriftHudOverlay::DriftHudOverlay(AppState& state)
    : HudOverlayBase(state, {"Drift", "Drift HUD", WIDTH, HEIGHT, 312, 308})
{
}

void DriftHudOverlay::paint_hud(QPainter& painter, const QSizeF& logical_size)
{
    // One factor from the width serves both axes, so circles stay round; a width of 300 scales
    // everything by 1.5.
    const double scale = logical_size.width() / WIDTH;
    painter.scale(scale, scale);
    const DriftHudState& drift = app_state().telemetry.drift_hud;
    const DriftLook look = drift_look(drift);
    // Call this once per repaint: it stores the current time, and a second call would measure its
    // step from the first.
    const double tyre_angle = tyre_.advance(tyre_motion(drift), app_state().telemetry.clock().now_seconds());
    paint_card(painter);
    paint_title_and_score(painter, look, drift.score);
    paint_bars(painter, drift);
    paint_tyre(painter, look, tyre_angle);
    draw_text_at(painter, {10.0, 152.0}, hud_sans_font(8, true), look.status_color, QString::fromLatin1(look.status));
}

DriftTyreMotion DriftHudOverlay::tyre_motion(const DriftHudState& drift) const
{
    const TelemetryState& telemetry = app_state().telemetry;
    // When last_is_race_on does not equal true, the tyre stands still, or idles slowly if a drift
    // or fade flag is set.
    return {hud_number(telemetry.last_speed), telemetry.last_is_race_on == true, drift.active, drift.fade_active};
}

}  // namespace orv
