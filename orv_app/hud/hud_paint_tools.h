#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <cstddef>
#include <deque>
#include <functional>

class QPainter;

namespace orv {

// "Consolas" bold at `point_size`; where it is missing (Linux) Liberation
// Mono, of like width, then any monospaced font.
QFont hud_mono_font(int point_size);
// "Segoe UI" at `point_size`; Liberation Sans where it is missing.
QFont hud_sans_font(int point_size, bool bold);

// Plain text from a baseline point in one font and colour.
void draw_text_at(QPainter& painter, const QPointF& baseline, const QFont& font, const QColor& color,
                  const QString& text);

// Text drawn in `outline` at every integer offset (dx, dy) with
// 0 < dx² + dy² ≤ thickness², then once in `fill` at the exact place: in a
// box with alignment flags, or from a baseline point.
void draw_outlined_text(QPainter& painter, const QRectF& box, int flags, const QString& text, const QColor& fill,
                        const QColor& outline, int thickness);
void draw_outlined_text_at(QPainter& painter, const QPointF& baseline, const QString& text, const QColor& fill,
                           const QColor& outline, int thickness);

// The last needle angles (degrees) of one gauge, oldest first, for its motion
// trail. Threading: a plain value used on the GUI thread.
class NeedleTrail {
public:
    static constexpr std::size_t REMEMBERED_ANGLES = 4;
    // A step larger than this is drawn only this far behind the needle.
    static constexpr double MAX_TRAIL_DEGREES = 42.0;
    // Steps smaller than this draw nothing.
    static constexpr double MIN_TRAIL_DEGREES = 0.35;

    void push(double angle_degrees);
    void clear() { angles_.clear(); }
    const std::deque<double>& angles() const { return angles_; }

private:
    std::deque<double> angles_;
};

// Where a gauge puts the point at an angle (degrees) and radius.
using GaugePoint = std::function<QPointF(double angle_degrees, double radius)>;

// The motion trail behind a needle: for each consecutive pair of remembered
// angles (the newest three pairs, in time order), a band between `inner` and
// `outer` radius from the earlier to the later angle, filled without pen.
// `colors` go darkest first; the newest pair always takes the last colour.
void draw_needle_trail(QPainter& painter, const NeedleTrail& trail, const std::array<QColor, 3>& colors,
                       const GaugePoint& point_at, double inner, double outer);

}  // namespace orv
