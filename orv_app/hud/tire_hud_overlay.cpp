/*
 * Paints four tyres as rounded rectangles whose colour shows temperature and whose rising fill
 * shows slip. For each repaint the layout table supplies a corner's rectangle, name and slip
 * field, and paint_tire reads the matching telemetry. Both fills are cut to the tyre's rounded
 * shape, then the outline, tread lines and temperature text go on top. The fills have to come
 * first, as they would cover the lines and the number.
 */
#include "hud/tire_hud_overlay.h"

#include "common/numeric.h"
#include "hud/hud_paint_tools.h"
#include "hud/tire_hud_layout.h"
#include "hud/tire_hud_temperature.h"
#include "state/app_state.h"
#include "state/hud_readings.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orv {

namespace {

const QColor SLIP_COLOR("#a84800");
const QColor TIRE_OUTLINE_COLOR("#252c35");
const QColor TEXT_COLOR("#eef3f4");

constexpr double FULL_SLIP = 2.0;
// Below this the slip fill would be a line along the tyre's bottom.
constexpr double MIN_SHOWN_SLIP_LEVEL = 0.015;
// Each third of the temperature fill overlaps the next by this, so no seam
// of background shows between them.
constexpr double THIRD_OVERLAP = 0.5;
// Centring the text in the top 55 % puts its middle at 27.5 % of the tyre's height, above a low
// slip fill.
constexpr double TEXT_AREA_FRACTION = 0.55;

double slip_level(double combined_slip)
{
    // The sign is dropped, so slip in either direction fills alike: -1.0 gives 0.5, and 2.0 or
    // more fills the tyre.
    return clamp_finite(std::abs(combined_slip) / FULL_SLIP, 0.0, 1.0);
}

// The part of the tyre's shape within `band`.
QPainterPath within(const QPainterPath& shape, const QRectF& band)
{
    QPainterPath band_path;
    band_path.addRect(band);
    return shape.intersected(band_path);
}

void fill_temperature(QPainter& painter, const QPainterPath& shape, const QRectF& rect, const QColor& color)
{
    const double third = rect.width() / 3.0;
    for (int index = 0; index < 3; ++index) {
        // On a tyre 30 wide the bands cover 0 to 10.5, 10 to 20.5 and 20 to 30.5. The last one's
        // excess is cut off by the intersection with the shape.
        const QRectF band(rect.left() + third * index, rect.top(), third + THIRD_OVERLAP, rect.height());
        painter.fillPath(within(shape, band), color);
    }
}

void draw_outline_and_treads(QPainter& painter, const QRectF& rect, double radius)
{
    painter.setPen(QPen(TIRE_OUTLINE_COLOR, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect, radius, radius);
    // The tread lines sit where the temperature thirds meet, and stop one unit short of the top
    // and bottom edges.
    for (const double fraction : {1.0 / 3.0, 2.0 / 3.0}) {
        const double x = rect.left() + rect.width() * fraction;
        painter.drawLine(QPointF(x, rect.top() + 1.0), QPointF(x, rect.bottom() - 1.0));
    }
}

int text_point_size(double tire_height)
{
    // A tyre 70 high gives 14.7, cut to 14 points. Clamping in 64 bits first means the narrowing
    // cast only sees 9 to 18.
    return static_cast<int>(std::clamp<std::int64_t>(truncate_to_int(tire_height * 0.21), 9, 18));
}

}  // namespace

TireHudOverlay::TireHudOverlay(AppState& state)
    : HudOverlayBase(state, {"Tire", "Tire HUD", WIDTH, HEIGHT, 332, 100})
{
}

void TireHudOverlay::paint_hud(QPainter& painter, const QSizeF& logical_size)
{
    const double scale = logical_size.width() / WIDTH;
    painter.scale(scale, scale);
    for (const TireCorner& corner : tire_hud_corners()) {
        paint_tire(painter, corner);
    }
}

void TireHudOverlay::paint_tire(QPainter& painter, const TireCorner& corner) const
{
    const TelemetryState& telemetry = app_state().telemetry;
    const QRectF& rect = corner.rect;
    const double radius = tire_hud_corner_radius();
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);

    // Kept in °F because the text needs the raw reading: tire_celsius returns 0 when there is
    // none, which could not be told from a real 0 °C.
    const double fahrenheit = telemetry.tire_temperature_f(corner.name);
    fill_temperature(painter, shape, rect, tire_temperature_color(tire_celsius(fahrenheit)));

    // The corner holds a pointer to a telemetry member, so one line serves all four tyres. A
    // missing reading becomes 0 and draws no slip fill.
    const double slip = slip_level(hud_number(telemetry.*corner.combined_slip));
    if (slip > MIN_SHOWN_SLIP_LEVEL) {
        // Measured up from the bottom edge: level 0.5 on a tyre 60 high covers its lower 30 units.
        const double slip_height = rect.height() * slip;
        painter.fillPath(within(shape, QRectF(rect.left(), rect.bottom() - slip_height, rect.width(), slip_height)),
                         SLIP_COLOR);
    }

    draw_outline_and_treads(painter, rect, radius);

    painter.setFont(hud_mono_font(text_point_size(rect.height())));
    painter.setPen(TEXT_COLOR);
    painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), rect.height() * TEXT_AREA_FRACTION),
                     Qt::AlignCenter, tire_temperature_text(fahrenheit));
}

}  // namespace orv
