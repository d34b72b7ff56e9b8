/*
 * Turns ratios into angles, angles into screen points, and points into the arcs and bands the
 * round gauges are drawn from.
 */
#include "hud/rpm_gauge_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

double RpmGauge::angle_for(double ratio)
{
    return START_DEGREES - SWEEP_DEGREES * ratio;
}

QPointF RpmGauge::point_at(double angle_degrees, double radius) const
{
    const double radians = angle_degrees * std::numbers::pi / 180.0;
    // The sine is subtracted because screen y grows downwards.
    return {centre.x() + radius * std::cos(radians), centre.y() - radius * std::sin(radians)};
}

QPolygonF RpmGauge::arc(double radius, double from_degrees, double to_degrees, int steps) const
{
    QPolygonF points;
    points.reserve(steps + 1);
    for (int step = 0; step <= steps; ++step) {
        // Both ends are included, hence steps + 1 points; steps must be at least 1, as it is the
        // divisor.
        points << point_at(from_degrees + (to_degrees - from_degrees) * step / steps, radius);
    }
    return points;
}

QPolygonF RpmGauge::ring(double inner, double outer, double from_degrees, double to_degrees, int steps) const
{
    QPolygonF band = arc(outer, from_degrees, to_degrees, steps);
    // Runs the opposite way, so the joined outline closes without crossing itself.
    const QPolygonF back = arc(inner, to_degrees, from_degrees, steps);
    band << back;
    return band;
}

int arc_steps(double span_degrees, double degrees_per_step, int minimum)
{
    const double pieces = std::abs(span_degrees) / degrees_per_step;
    if (!std::isfinite(pieces)) {
        return minimum;
    }
    // Capped before the cast, since converting a double beyond int's range is undefined.
    return std::max(minimum, static_cast<int>(std::min(pieces, double{MAX_ARC_STEPS})));
}

}  // namespace orv
