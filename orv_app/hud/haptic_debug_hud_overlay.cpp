/*
 * Paints one strip for each haptic effect in the app state's debug specs. paint_hud scales the
 * painter once from the window's width, so later coordinates are design units in a 280 by 408
 * space; it then draws the panel and gives each effect the next strip down. haptic_debug_channels
 * turns a spec into bounded left and right values, and paint_channel draws each as one line of
 * label, meter and level text.
 */
#include "hud/haptic_debug_hud_overlay.h"

#include "common/numeric.h"
#include "hud/debug_hud_panel.h"
#include "hud/haptic_debug_hud_row.h"
#include "hud/hud_paint_tools.h"
#include "shell/theme.h"
#include "state/app_state.h"

#include <QPainter>

namespace orv {

namespace {

const QColor HAPTIC_DEBUG_TRACK_COLOR("#263240");

constexpr double FIRST_ROW_Y = 43.0;
constexpr double ROW_STEP = 31.0;
constexpr double RIGHT_LINE_DROP = 12.0;
constexpr double ROW_CARD_LEFT = 10.0;
constexpr double ROW_CARD_RISE = 8.0;
constexpr double ROW_CARD_WIDTH = 260.0;
constexpr double ROW_CARD_HEIGHT = 27.0;
constexpr double LABEL_X = 15.0;
constexpr double TEXT_DROP = 3.0;
constexpr double LEVEL_TEXT_X = 261.0;

constexpr double METER_X = 112.0;
constexpr double METER_WIDTH = 144.0;
constexpr double TRACK_RISE = 3.0;
constexpr double TRACK_HEIGHT = 7.0;
constexpr double TRACK_RADIUS = 3.0;
// Must equal MAX_MARKER_HZ in haptic_debug_hud_row.cpp: the marker frequency is capped there,
// which keeps its share of the band at 1 or less and its centre no further right than the meter's
// end at x 256.
constexpr double BAND_TOP_HZ = 160.0;
constexpr double HAPTIC_DEBUG_MARKER_WIDTH = 14.0;
constexpr double MARKER_HEIGHT = 9.0;
constexpr double MARKER_RISE = 4.0;
constexpr double BAR_RISE = 1.0;
constexpr double BAR_HEIGHT = 3.0;
constexpr double BAR_RADIUS = 1.0;

// The line of the left channel; the strip hangs around it. Index 1 gives 74, so its card spans y
// 66 to 93 and the next card starts at 97, leaving 4 units between them. The right channel's line,
// 12 lower at 86, still has its track (83 to 90) inside the card.
double row_y(std::size_t index)
{
    return FIRST_ROW_Y + ROW_STEP * static_cast<double>(index);
}

// Whole units of the meter's width at `fraction` of it.
double meter_units(double fraction)
{
    return round_half_even(METER_WIDTH * fraction);
}

}  // namespace

HapticDebugHudOverlay::HapticDebugHudOverlay(AppState& state)
    : HudOverlayBase(state, {"Debug Haptic", "Debug Haptic HUD", WIDTH, HEIGHT, 524, 308})
{
}

QRectF HapticDebugHudOverlay::row_card(std::size_t index)
{
    return {ROW_CARD_LEFT, row_y(index) - ROW_CARD_RISE, ROW_CARD_WIDTH, ROW_CARD_HEIGHT};
}

void HapticDebugHudOverlay::paint_hud(QPainter& painter, const QSizeF& logical_size)
{
    const double scale = logical_size.width() / WIDTH;
    painter.scale(scale, scale);
    draw_debug_hud_panel(painter, QSizeF(WIDTH, HEIGHT),
                         {QStringLiteral("DEBUG HAPTIC"), QStringLiteral("level over Hz band"), 166.0});
    std::size_t index = 0;
    for (const auto& [effect, spec] : app_state().haptic_debug.specs) {
        draw_debug_hud_row_card(painter, row_card(index));
        const auto [left, right] = haptic_debug_channels(effect, spec);
        paint_channel(painter, left, row_y(index));
        paint_channel(painter, right, row_y(index) + RIGHT_LINE_DROP);
        ++index;
    }
}

// The track, the frequency marker, the level bar over it and the level.
void HapticDebugHudOverlay::paint_channel(QPainter& painter, const HapticDebugChannel& channel, double line_y) const
{
    draw_debug_hud_text(painter, {LABEL_X, line_y + TEXT_DROP}, hud_sans_font(6, true), palette_color("text"),
                        channel.label);
    // drawRoundedRect strokes with the current pen, so without this the track and the bar would
    // gain an outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(HAPTIC_DEBUG_TRACK_COLOR);
    painter.drawRoundedRect(QRectF(METER_X, line_y - TRACK_RISE, METER_WIDTH, TRACK_HEIGHT), TRACK_RADIUS,
                            TRACK_RADIUS);
    if (channel.marker_hz) {
        // 80 Hz is half the band: 72 units along the meter, a centre at x 184 and a marker from
        // 177 to 191.
        const double centre = METER_X + meter_units(*channel.marker_hz / BAND_TOP_HZ);
        painter.fillRect(QRectF(centre - HAPTIC_DEBUG_MARKER_WIDTH / 2.0, line_y - MARKER_RISE,
                                HAPTIC_DEBUG_MARKER_WIDTH, MARKER_HEIGHT),
                         palette_color("accent"));
    }
    // Levels below about 0.35 percent round to no width: 0.3 gives 0.43 units, hence 0, and the
    // bar is left out.
    const double bar_width = meter_units(channel.level / 100.0);
    if (bar_width > 0.0) {
        painter.setBrush(palette_color("accent_2"));
        painter.drawRoundedRect(QRectF(METER_X, line_y - BAR_RISE, bar_width, BAR_HEIGHT), BAR_RADIUS, BAR_RADIUS);
    }
    draw_debug_hud_text(painter, {LEVEL_TEXT_X, line_y + TEXT_DROP}, hud_mono_font(6), palette_color("muted"),
                        haptic_debug_level_text(channel.level));
}

}  // namespace orv
