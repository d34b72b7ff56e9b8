/*
 * Paints the shared pieces of the debug HUDs: the rounded card with its heading, the strip behind
 * a row, and text placed by its baseline. The functions keep no state and do not restore the
 * painter, so pen, brush and font stay as the last call left them, and a caller has to set its own
 * before drawing more.
 */
#include "hud/debug_hud_panel.h"

#include "hud/hud_paint_tools.h"
#include "shell/theme.h"

#include <QPainter>

namespace orv {

namespace {

const QColor ROW_CARD_COLOR("#0a1118");
constexpr double PANEL_MARGIN = 1.0;
constexpr double PANEL_RADIUS = 7.0;
constexpr double ROW_CARD_RADIUS = 3.0;
constexpr double HEADING_BASELINE = 22.0;
constexpr double TITLE_X = 12.0;

}  // namespace

void draw_debug_hud_panel(QPainter& painter, const QSizeF& design_size, const DebugHudHeading& heading)
{
    // The inset of 1 unit leaves room for the outline, half of which falls outside the rectangle:
    // a 200 by 100 design gives a 198 by 98 card.
    painter.setPen(QPen(palette_color("line"), 1.0));
    painter.setBrush(palette_color("surface"));
    painter.drawRoundedRect(QRectF(QPointF(PANEL_MARGIN, PANEL_MARGIN),
                                   design_size - QSizeF(2 * PANEL_MARGIN, 2 * PANEL_MARGIN)),
                            PANEL_RADIUS, PANEL_RADIUS);
    draw_debug_hud_text(painter, {TITLE_X, HEADING_BASELINE}, hud_sans_font(10, true), palette_color("accent_2"),
                        heading.title);
    draw_debug_hud_text(painter, {heading.caption_x, HEADING_BASELINE}, hud_sans_font(7, true),
                        palette_color("muted"), heading.caption);
}

void draw_debug_hud_row_card(QPainter& painter, const QRectF& card)
{
    // Without this the strip would be outlined in whatever pen an earlier text left set.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ROW_CARD_COLOR);
    painter.drawRoundedRect(card, ROW_CARD_RADIUS, ROW_CARD_RADIUS);
}

void draw_debug_hud_text(QPainter& painter, const QPointF& baseline, const QFont& font, const QColor& color,
                         const QString& text)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(baseline, text);
}

}  // namespace orv
