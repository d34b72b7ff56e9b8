#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace orv {

// The heading of a debug HUD: its title and, further right, a caption that
// says what the rows' meters show.
struct DebugHudHeading {
    QString title;
    QString caption;
    double caption_x;
};

// The card both debug HUDs draw on, filling a design of `design_size` units,
// with its heading.
void draw_debug_hud_panel(QPainter& painter, const QSizeF& design_size, const DebugHudHeading& heading);

// The dark strip behind one effect's row.
void draw_debug_hud_row_card(QPainter& painter, const QRectF& card);

// Text from a baseline point.
void draw_debug_hud_text(QPainter& painter, const QPointF& baseline, const QFont& font, const QColor& color,
                         const QString& text);

}  // namespace orv
