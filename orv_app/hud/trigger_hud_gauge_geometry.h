#pragma once

#include <QPointF>
#include <QRectF>

namespace orv {

// Angles of a trigger gauge, degrees clockwise from straight up: the
// released trigger at the lower left, the fully pressed one to the right.
inline constexpr double TRIGGER_RELEASED_DEGREES = 210.0;
inline constexpr double TRIGGER_PRESSED_DEGREES = 90.0;

// The angle of a point of the trigger's travel in percent (kept to 0..100;
// NaN counts as released).
double trigger_travel_degrees(double percent);

// Where a trigger gauge stands in its cell (design units): its centre near
// the top of the cell, so the dial hangs below it, and the radii of its
// parts.
class TriggerHudGaugeGeometry {
public:
    explicit TriggerHudGaugeGeometry(const QRectF& cell);

    QPointF centre() const { return centre_; }
    double radius() const { return radius_; }
    double inner_radius() const;
    double needle_length() const;
    double cap_radius() const;
    double fan_radius() const;
    double tick_inner_radius() const;
    double label_radius() const;
    // The cell's width, which sets the label's font size.
    double cell_width() const { return cell_width_; }

    QPointF point_at(double degrees, double distance) const;

private:
    QPointF centre_;
    double radius_;
    double cell_width_;
};

}  // namespace orv
