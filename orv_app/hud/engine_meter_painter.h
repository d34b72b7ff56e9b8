#pragma once

#include "hud/hud_paint_tools.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <initializer_list>

class QPainter;

namespace orv {

// The round meter shared by the Engine HUD's power and boost or vacuum
// meters, fitted into a square of design units: its shell (face, inner
// circle, ticks), arcs, needle trail, needle, unit label and value text.
// Angles are degrees clockwise from straight up. Draws through the painter
// it is given, which must outlive it.
class EngineMeterPainter {
public:
    EngineMeterPainter(QPainter& painter, const QRectF& square);

    QPointF point_at(double degrees, double radius) const;
    double radius() const { return radius_; }
    double track_radius() const;
    double needle_length() const;
    double cap_radius() const;
    // A font size that follows the meter's diameter, never below `minimum`.
    int point_size(double fraction_of_diameter, int minimum) const;

    void draw_shell(std::initializer_list<double> tick_degrees) const;
    // An arc on the track radius from `from` to `to` degrees.
    void draw_arc(double from, double to, const QColor& color) const;
    // The trail behind the needle, between the cap and the needle's tip.
    void draw_trail(const NeedleTrail& trail, const std::array<QColor, 3>& colors) const;
    void draw_needle(double degrees, const QColor& color) const;
    void draw_unit_label(const QString& label, int point_size) const;
    // The value centred below the centre (power).
    void draw_centred_value(const QString& value, int point_size, const QColor& color) const;
    // The value right-aligned beside the centre (boost and vacuum), on a
    // backing of the face's colour: draw it after the arcs and the needle,
    // which may pass under it.
    void draw_right_value(const QString& value, int point_size, const QColor& color) const;

private:
    void draw_text(const QRectF& box, int flags, const QString& text, int point_size, const QColor& color) const;

    QPainter& painter_;
    QPointF centre_;
    double diameter_;
    double radius_;
};

}  // namespace orv
