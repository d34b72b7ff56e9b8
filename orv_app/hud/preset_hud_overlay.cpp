/*
 * Paints a small rounded card from the application state on each repaint: the packet status on
 * top, the selected preset and the game label on one line below it, in design units scaled by the
 * width.
 */
#include "hud/preset_hud_overlay.h"

#include "common/qt_text.h"
#include "hud/hud_paint_tools.h"
#include "shell/theme.h"
#include "state/app_state.h"

#include <QPainter>

namespace orv {

namespace {

constexpr int GAME_LABEL_CHARACTERS = 10;

}  // namespace

PresetHudOverlay::PresetHudOverlay(AppState& state)
    : HudOverlayBase(state, {"Preset", "Preset HUD", WIDTH, HEIGHT, 80, 308})
{
}

void PresetHudOverlay::paint_hud(QPainter& painter, const QSizeF& logical_size)
{
    const double scale = logical_size.width() / WIDTH;
    painter.scale(scale, scale);
    painter.setPen(QPen(palette_color("line"), 1.0));
    painter.setBrush(palette_color("surface"));
    // Inset by 1 so the border, centred on the rectangle's edge, stays whole inside the card.
    painter.drawRoundedRect(QRectF(1, 1, WIDTH - 2, HEIGHT - 2), 7, 7);

    const AppState& state = app_state();
    const bool receiving = state.packet_status == PacketStatus::RECEIVING;
    // Every packet status other than RECEIVING reads as WAITING.
    draw_text_at(painter, {13, 20}, hud_sans_font(7, true), palette_color(receiving ? "accent_2" : "muted"),
                 receiving ? QStringLiteral("RECEIVING") : QStringLiteral("WAITING"));
    draw_text_at(painter, {13, 45}, hud_sans_font(13, true), palette_color("accent_2"),
                 qt_text(state.selected_preset));
    // Starting at x = 138, the label has only about 80 units before the border, hence the cut.
    draw_text_at(painter, {138, 45}, hud_sans_font(7, true), palette_color("muted"),
                 qt_text(state.selected_game_label()).left(GAME_LABEL_CHARACTERS).toUpper());
}

}  // namespace orv
