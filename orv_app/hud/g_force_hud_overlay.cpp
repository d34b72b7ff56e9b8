/*
 * Draws a dial with a g-force dot and its trail, fading impact marks and a wedge for the slip
 * angle. A repaint reads the clock once, feeds the current g values to the tracker and then paints
 * from what the tracker holds, so detection and ageing use the same moment. Layers go from back to
 * front: dial, wedge, marks, then trail and dot. The helpers change the painter's pen and brush
 * without restoring them, so each step sets what it needs before drawing.
 */
#include "hud/g_force_hud_overlay.h"

#include "common/numeric.h"
#include "state/app_state.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace orv {

namespace {

const QColor DIAL_LINE("#252c35");
const QColor DIAL_FACE("#151a20");
const QColor DOT_LINE("#b89512");
const QColor FRESH_IMPACT("#e74c3c");
const QColor OLD_IMPACT("#8f2c2c");
// Darkest first; the newest dot always takes the last colour.
const std::array<QColor, GForceDotTracker::TRAIL_LENGTH> G_FORCE_TRAIL_COLORS{
    QColor("#3a3008"), QColor("#5c4a0b"), QColor("#9b7d0d"), QColor("#f1c40f")};

// Centred on (80, 80) with a radius of 78, which has to match the dial centre and outer radius
// that the tracker's dot positions are based on.
const QRectF OUTER_CIRCLE(2.0, 2.0, 156.0, 156.0);
constexpr double INNER_RADIUS = 39.0;
constexpr double OLDER_TRAIL_DOT_RADIUS = 3.0;
constexpr double NEWEST_TRAIL_DOT_RADIUS = 4.0;

// The slip wedge ignores the dead band's jitter and never closes the circle.
constexpr double MIN_SLIP_WEDGE_DEGREES = 0.4;
constexpr double MAX_SLIP_WEDGE_DEGREES = 175.0;
// Qt counts pie and arc angles in sixteenths of a degree from 3 o'clock, counter-clockwise, so 90
// degrees is the top.
constexpr int TWELVE_O_CLOCK_SIXTEENTHS = 90 * 16;

// A mark shrinks from 6 to 4 units as it ages and darkens half way.
constexpr double IMPACT_RADIUS = 6.0;
constexpr double IMPACT_SHRINK = 2.0;
// A share of the lifetime, not seconds: 0.45 of 0.9 s is reached after about 0.4 s.
constexpr double IMPACT_DARKENS_AT_AGE = 0.45;

struct SlipWedgeLook {
    QColor fill;
    QColor arc;
};
const SlipWedgeLook POSITIVE_SLIP{QColor("#2f5e73"), QColor("#4aa4c7")};
const SlipWedgeLook NEGATIVE_SLIP{QColor("#7f332f"), QColor("#d45a50")};

void draw_disc(QPainter& painter, QPointF centre, double radius, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, radius, radius);
}

void paint_dial(QPainter& painter)
{
    painter.setPen(QPen(DIAL_LINE, 1.0));
    painter.setBrush(DIAL_FACE);
    painter.drawEllipse(OUTER_CIRCLE);
    painter.drawEllipse(G_FORCE_DIAL_CENTRE, INNER_RADIUS, INNER_RADIUS);
    // The axes on whole units, so that they stay one crisp pixel at 100 %.
    const int centre = static_cast<int>(std::lround(G_FORCE_DIAL_CENTRE.x()));
    const int near_edge = static_cast<int>(std::lround(OUTER_CIRCLE.left()));
    const int far_edge = static_cast<int>(std::lround(OUTER_CIRCLE.right()));
    painter.drawLine(centre, near_edge, centre, far_edge);
    painter.drawLine(near_edge, centre, far_edge, centre);
}

// A pie of the outer circle from 12 o'clock, with its arc on the rim.
void paint_slip_wedge(QPainter& painter, double slip_degrees)
{
    const std::optional<int> span = GForceHudOverlay::slip_wedge_span(slip_degrees);
    if (!span) {
        return;
    }
    // The span's sign is the reverse of the slip's, so a negative span means positive slip.
    const SlipWedgeLook& look = *span < 0 ? POSITIVE_SLIP : NEGATIVE_SLIP;
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill);
    painter.drawPie(OUTER_CIRCLE, TWELVE_O_CLOCK_SIXTEENTHS, *span);
    painter.setPen(QPen(look.arc, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(OUTER_CIRCLE, TWELVE_O_CLOCK_SIXTEENTHS, *span);
}

}  // namespace

GForceHudOverlay::GForceHudOverlay(AppState& state)
    : HudOverlayBase(state, {"G-force", "G-force HUD", WIDTH, HEIGHT, 160, 100})
{
}

std::optional<int> GForceHudOverlay::slip_wedge_span(double slip_degrees)
{
    if (!std::isfinite(slip_degrees) || std::abs(slip_degrees) < MIN_SLIP_WEDGE_DEGREES) {
        return std::nullopt;
    }
    // The limit is applied before the conversion, so the result stays within 2800 sixteenths
    // either way.
    const double limited = std::clamp(slip_degrees, -MAX_SLIP_WEDGE_DEGREES, MAX_SLIP_WEDGE_DEGREES);
    const int sixteenths = static_cast<int>(round_half_even_to_int(std::abs(limited) * 16.0));
    // Qt's angles run counter-clockwise.
    return limited > 0.0 ? -sixteenths : sixteenths;
}

void GForceHudOverlay::paint_hud(QPainter& painter, const QSizeF& logical_size)
{
    const double scale = logical_size.width() / WIDTH;
    painter.scale(scale, scale);
    const TelemetryState& telemetry = app_state().telemetry;
    const double now = telemetry.clock().now_seconds();
    // Must run before the painting below: it appends the current dot and removes expired marks. It
    // also advances the trail by one dot, so a second call in a repaint would shorten the time the
    // trail covers.
    tracker_.update(telemetry.g_force_values(), now);
    paint_dial(painter);
    paint_slip_wedge(painter, telemetry.hud_slip_angle_degrees());
    // Marks come after the wedge, whose filled pie would hide them, and before the dot, which
    // stays on top.
    paint_impact_marks(painter, now);
    paint_dot_and_trail(painter);
}

void GForceHudOverlay::paint_impact_marks(QPainter& painter, double now_seconds) const
{
    for (const GForceImpactMark& mark : tracker_.impact_marks()) {
        // The age is 0 to 1, so the radius steps through whole units: 6 when new, 5 at an age of
        // 0.45 (5.1 rounded) and 4 at the end. The floor of 1 only matters if the constants
        // change.
        const double age = impact_mark_age(mark, now_seconds);
        const double radius =
            std::max(1.0, round_half_even(IMPACT_RADIUS - age * IMPACT_SHRINK));
        draw_disc(painter, mark.position, radius, age < IMPACT_DARKENS_AT_AGE ? FRESH_IMPACT : OLD_IMPACT);
    }
}

void GForceHudOverlay::paint_dot_and_trail(QPainter& painter) const
{
    const std::deque<QPointF>& trail = tracker_.trail();
    if (trail.empty()) {
        return;
    }
    painter.setPen(QPen(DOT_LINE, 1.0));
    // The line from the centre shows the vector's direction and size; it is drawn first so that
    // the dots cover its end.
    painter.drawLine(G_FORCE_DIAL_CENTRE, trail.back());
    // The newest dot takes the last colour however short the trail is.
    const std::size_t first_color = G_FORCE_TRAIL_COLORS.size() - trail.size();
    for (std::size_t index = 0; index < trail.size(); ++index) {
        const bool newest = index + 1 == trail.size();
        draw_disc(painter, trail[index], newest ? NEWEST_TRAIL_DOT_RADIUS : OLDER_TRAIL_DOT_RADIUS,
                  G_FORCE_TRAIL_COLORS[first_color + index]);
    }
}

}  // namespace orv
