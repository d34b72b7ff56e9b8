#pragma once

#include <QPointF>
#include <QPolygonF>

namespace orv {

// The round RPM gauges' angle convention: degrees counter-clockwise from the
// positive x axis with y pointing up on screen. Ratio 0 sits at 240° (lower
// left) and the scale's end at 0° (right), so the needle sweeps clockwise
// over the top.
struct RpmGauge {
    static constexpr double START_DEGREES = 240.0;
    static constexpr double SWEEP_DEGREES = 240.0;

    QPointF centre;

    static double angle_for(double ratio);
    QPointF point_at(double angle_degrees, double radius) const;
    // The arc at `radius` from one angle to another in `steps` straight pieces.
    QPolygonF arc(double radius, double from_degrees, double to_degrees, int steps) const;
    // The band between two radii: along `outer` from one angle to the other,
    // then back along `inner`.
    QPolygonF ring(double inner, double outer, double from_degrees, double to_degrees, int steps) const;
};

// Pieces for an arc of `span_degrees`: one per whole `degrees_per_step`, at
// least `minimum` and at most MAX_ARC_STEPS, so no edge has more than 81
// points however the span was computed.
inline constexpr int MAX_ARC_STEPS = 80;
int arc_steps(double span_degrees, double degrees_per_step, int minimum);

}  // namespace orv
