/*
 * Fits a trigger gauge into its cell and converts trigger travel to angles and angles to painter
 * coordinates. The constructor fixes the centre and radius once, and the part radii are shares of
 * that radius, so the gauge scales as a whole.
 */
#include "hud/trigger_hud_gauge_geometry.h"

#include "common/numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr double TRAVEL_SWEEP_DEGREES = TRIGGER_RELEASED_DEGREES - TRIGGER_PRESSED_DEGREES;
constexpr double GAUGE_PAD_FRACTION = 0.035;
constexpr double MIN_PAD = 1.0;
constexpr double MIN_RADIUS = 1.0;

}  // namespace

double trigger_travel_degrees(double percent)
{
    // Travel runs against the angle: 0 percent is 210 degrees, 50 percent is 150 and 100 percent
    // is 90.
    return TRIGGER_RELEASED_DEGREES - TRAVEL_SWEEP_DEGREES * clamp_finite(percent, 0.0, 100.0) / 100.0;
}

TriggerHudGaugeGeometry::TriggerHudGaugeGeometry(const QRectF& cell) : cell_width_(cell.width())
{
    const double pad = std::max(MIN_PAD, std::min(cell.width(), cell.height()) * GAUGE_PAD_FRACTION);
    // The centre sits one unit below the top padding; the dial then fits
    // the cell's height below it or half its width beside it.
    const double centre_y = cell.top() + pad + 1.0;
    centre_ = QPointF(cell.center().x(), centre_y);
    // The tighter side wins: a cell of 100 by 80 has a pad of 2.8, leaving 47.2 beside the centre
    // and 73.4 below it, so the radius is 47.2.
    radius_ = std::max(MIN_RADIUS, std::min(cell.width() / 2.0 - pad, cell.height() - (pad + 1.0) - pad));
}

double TriggerHudGaugeGeometry::inner_radius() const
{
    return radius_ * 0.18;
}

double TriggerHudGaugeGeometry::needle_length() const
{
    return radius_ * 0.82;
}

double TriggerHudGaugeGeometry::cap_radius() const
{
    return std::max(1.8, radius_ * 0.045);
}

double TriggerHudGaugeGeometry::fan_radius() const
{
    return radius_ * 0.76;
}

double TriggerHudGaugeGeometry::tick_inner_radius() const
{
    return radius_ * 0.78;
}

double TriggerHudGaugeGeometry::label_radius() const
{
    return radius_ * 0.7;
}

QPointF TriggerHudGaugeGeometry::point_at(double degrees, double distance) const
{
    const double radians = degrees * std::numbers::pi / 180.0;
    // Painter y grows downwards, hence the minus before the cosine.
    return {centre_.x() + distance * std::sin(radians), centre_.y() - distance * std::cos(radians)};
}

}  // namespace orv
