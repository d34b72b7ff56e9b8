#pragma once

#include <QLineF>
#include <QString>

class QPainter;
class QPainterPath;

namespace orv {

// What the two flat RPM styles, "Modern" and "Digital Bar", share: a dark
// band or track with a red end, lit in white, white outlined texts, and the
// learned shift point as a red marker line with a dark outline.
inline constexpr const char* FLAT_UNLIT_COLOR = "#050608";
inline constexpr const char* FLAT_RED_COLOR = "#960D52";
inline constexpr const char* FLAT_LIT_COLOR = "#F5F5F5";

// The marker's dark outline, drawn only inside `visible_area`, so it frames
// the marker where it sticks out of the band without darkening the band.
void draw_shift_marker_outline(QPainter& painter, const QLineF& marker, double width, const QPainterPath& visible_area);
void draw_shift_marker(QPainter& painter, const QLineF& marker);

// The horizontal advance of `text` in the painter's current font, in the
// painter's (unscaled) coordinates.
double text_advance(const QPainter& painter, const QString& text);

}  // namespace orv
