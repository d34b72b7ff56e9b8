#pragma once

#include "hud/hud_paint_tools.h"
#include "hud/trigger_hud_gauge_geometry.h"

#include <QColor>
#include <QPolygonF>
#include <QString>

class QPainter;

namespace orv {

// One trigger's gauge drawn into its cell: the dial, the label, the fan of
// travel still left, the resistance wall, the vibration bar with its trail
// and the needle at the pedal's position. Draws through the painter it is
// given, which must outlive it.
class TriggerHudGaugePainter {
public:
    TriggerHudGaugePainter(QPainter& painter, const TriggerHudGaugeGeometry& geometry);

    void draw_dial() const;
    void draw_label(const QString& label, const QColor& color) const;
    // The travel between the needle and the fully pressed end.
    void draw_remaining_travel(double needle_degrees, const QColor& color) const;
    // A wall from `start_percent` to `end_percent` of travel that reaches
    // further out the stronger its `force` (0..255).
    void draw_wall(double force, double start_percent, double end_percent) const;
    // The vibration bar at `bar_degrees`, longer for a larger `amplitude`
    // (0..1), behind it the trail through the remembered angles.
    void draw_vibration(double bar_degrees, double amplitude, const NeedleTrail& history) const;
    void draw_needle(double needle_degrees, const QColor& color) const;

private:
    QPolygonF ring_sector(double from_degrees, double to_degrees, double inner, double outer) const;
    void fill_ring_sector(double from_degrees, double to_degrees, double inner, double outer,
                          const QColor& color) const;
    void draw_radial_line(double degrees, double inner, double outer, const QColor& color, double width) const;
    void draw_trail(const NeedleTrail& history, double inner, double outer) const;

    QPainter& painter_;
    TriggerHudGaugeGeometry geometry_;
};

}  // namespace orv
