/*
 * Lists the trigger effects in two groups, L2 and R2, with a small three-lane meter and a value
 * text for each. Every repaint walks the specs in the app state once per group, turns each
 * matching spec into a TriggerDebugRow and paints it. The vertical position is threaded through
 * the calls: a group returns where it ended and the next one starts from there. The clock only
 * moves the pulse marker, so its motion advances with repaints.
 */
#include "hud/trigger_debug_hud_overlay.h"

#include "common/clock.h"
#include "common/numeric.h"
#include "hud/debug_hud_panel.h"
#include "hud/hud_paint_tools.h"
#include "hud/debug_hud_short_names.h"
#include "hud/trigger_debug_hud_row.h"
#include "shell/theme.h"
#include "state/app_state.h"

#include <QPainter>

#include <algorithm>

namespace orv {

namespace {

const QColor METER_BACKGROUND_COLOR("#071018");
const QColor LANE_COLOR("#263240");
const QColor PULSE_COLOR("#1d5260");

constexpr double FIRST_GROUP_Y = 42.0;
constexpr double GROUP_LABEL_X = 12.0;
constexpr double GROUP_RULE_LEFT = 34.0;
constexpr double GROUP_RULE_RIGHT = 268.0;
constexpr double GROUP_RULE_RISE = 4.0;
constexpr double GROUP_HEIGHT = 11.0;
constexpr double GAP_BETWEEN_GROUPS = 4.0;

constexpr double TRIGGER_ROW_STEP = 22.0;
constexpr double TRIGGER_ROW_CARD_LEFT = 10.0;
constexpr double TRIGGER_ROW_CARD_RISE = 8.0;
// The card runs from 10 to 270, and the name, meter and value columns are placed inside it by
// hand, so a change to one column has to leave room for the next.
constexpr double TRIGGER_ROW_CARD_WIDTH = 260.0;
constexpr double TRIGGER_ROW_CARD_HEIGHT = 19.0;
constexpr double NAME_X = 15.0;
constexpr double TRIGGER_TEXT_DROP = 5.0;
constexpr double VALUE_TEXT_X = 222.0;

constexpr double TRIGGER_METER_X = 112.0;
constexpr double METER_RISE = 3.0;
constexpr double TRIGGER_METER_WIDTH = 102.0;
constexpr double METER_HEIGHT = 15.0;
constexpr double METER_RADIUS = 2.0;
constexpr double LANE_HEIGHT = 3.0;
constexpr double LANE_STEP = 5.0;
constexpr double TRIGGER_DEBUG_MARKER_WIDTH = 3.0;

// Whole units of the meter's width at `percent` (0..100).
double trigger_meter_units(double percent)
{
    // Whole units keep lane edges on the design grid. Halves go to the even neighbour: 25 % is
    // 25.5 and gives 26, 75 % is 76.5 and gives 76.
    return round_half_even(TRIGGER_METER_WIDTH * percent / 100.0);
}

QRectF lane(int index, double meter_y, double from_units, double width_units)
{
    // Lanes are 3 high with 2 between them, at y, y + 5 and y + 10. The third ends at y + 13,
    // level with the bottom of the meter's background.
    return {TRIGGER_METER_X + from_units, meter_y + index * LANE_STEP, width_units, LANE_HEIGHT};
}


}  // namespace

// By default the marker runs on the telemetry's clock; the other constructor lets a caller supply
// a different one.
TriggerDebugHudOverlay::TriggerDebugHudOverlay(AppState& state) : TriggerDebugHudOverlay(state, state.telemetry.clock()) {}

TriggerDebugHudOverlay::TriggerDebugHudOverlay(AppState& state, const MonotonicClock& clock)
    : HudOverlayBase(state, {"Debug Trigger", "Debug Trigger HUD", WIDTH, HEIGHT, 816, 308}), clock_(clock)
{
}

void TriggerDebugHudOverlay::paint_hud(QPainter& painter, const QSizeF& logical_size)
{
    const double scale = logical_size.width() / WIDTH;
    painter.scale(scale, scale);
    draw_debug_hud_panel(painter, QSizeF(WIDTH, HEIGHT),
                         {QStringLiteral("DEBUG TRIGGER"), QStringLiteral("output / wall / pulse"), 162.0});
    // L2 has to be painted first, since its row count decides where R2 starts. With three brake
    // effects that is 42 + 11 + 3 × 22 + 4 = 123.
    const double r2_y = paint_group(painter, QStringLiteral("L2"), true, FIRST_GROUP_Y) + GAP_BETWEEN_GROUPS;
    paint_group(painter, QStringLiteral("R2"), false, r2_y);
}

double TriggerDebugHudOverlay::paint_group(QPainter& painter, const QString& label, bool brake_effects,
                                           double y) const
{
    draw_debug_hud_text(painter, {GROUP_LABEL_X, y}, hud_sans_font(7, true), palette_color("muted"), label);
    painter.setPen(QPen(palette_color("line"), 1.0));
    painter.drawLine(QPointF(GROUP_RULE_LEFT, y - GROUP_RULE_RISE), QPointF(GROUP_RULE_RIGHT, y - GROUP_RULE_RISE));
    y += GROUP_HEIGHT;
    // Rows keep the order of the specs, and those of the other trigger are skipped without leaving
    // a gap. A group with no effects still shows its heading and takes up 11 units.
    for (const auto& [effect, spec] : app_state().trigger_debug.specs) {
        if (is_brake_trigger_effect(effect) == brake_effects) {
            paint_row(painter, effect, spec, y);
            y += TRIGGER_ROW_STEP;
        }
    }
    return y;
}

void TriggerDebugHudOverlay::paint_row(QPainter& painter, std::string_view effect, const TriggerDebugSpec& spec,
                                       double y) const
{
    const TriggerDebugRow row = trigger_debug_row(spec);
    // The card spans y - 8 to y + 11, so a row step of 22 leaves 3 units between cards.
    draw_debug_hud_row_card(painter, {TRIGGER_ROW_CARD_LEFT, y - TRIGGER_ROW_CARD_RISE, TRIGGER_ROW_CARD_WIDTH,
                                      TRIGGER_ROW_CARD_HEIGHT});
    draw_debug_hud_text(painter, {NAME_X, y + TRIGGER_TEXT_DROP}, hud_sans_font(7, true), palette_color("text"),
                        trigger_debug_short_name(effect));
    // With this rise the meter's background spans y - 5 to y + 10 and stays within the card.
    paint_meter(painter, row, y - METER_RISE);
    draw_debug_hud_text(painter, {VALUE_TEXT_X, y + TRIGGER_TEXT_DROP}, hud_mono_font(7), palette_color("muted"),
                        trigger_debug_row_text(row));
}

// Lane 1 the force, lane 2 the wall's stretch of travel, lane 3 the pulse
// with a marker wobbling at its start.
void TriggerDebugHudOverlay::paint_meter(QPainter& painter, const TriggerDebugRow& row, double y) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(METER_BACKGROUND_COLOR);
    painter.drawRoundedRect(QRectF(TRIGGER_METER_X - 1.0, y - 2.0, TRIGGER_METER_WIDTH + 2.0, METER_HEIGHT),
                            METER_RADIUS, METER_RADIUS);
    for (int index = 0; index < 3; ++index) {
        painter.fillRect(lane(index, y, 0.0, TRIGGER_METER_WIDTH), LANE_COLOR);
    }
    painter.fillRect(lane(0, y, 0.0, trigger_meter_units(row.force_percent)), palette_color("accent_2"));
    // Without force there is no wall to show, so the second lane stays empty whatever the wall's
    // range is.
    if (row.force_percent > 0.0) {
        const double start = trigger_meter_units(row.wall_start);
        // Both ends are rounded before subtracting, so the bar stops on the end's own unit: 40 to
        // 60 % gives 41 to 61, 20 wide. The minimum of 1 keeps a wall visible when both ends round
        // to the same unit.
        const double width = std::max(1.0, trigger_meter_units(row.wall_end) - start);
        painter.fillRect(lane(1, y, start, width), palette_color("accent"));
    }
    painter.fillRect(lane(2, y, 0.0, trigger_meter_units(row.pulse.percent)), PULSE_COLOR);
    // The offset is added after rounding, so the wobble itself is not snapped to whole units. The
    // marker is drawn last and at the full meter height, crossing all three lanes.
    const double marker_centre = TRIGGER_METER_X + trigger_meter_units(row.pulse.start) +
                                 trigger_debug_marker_offset(row.pulse, clock_.now_seconds());
    // Left of the centre column by one unit, so at 100 % it covers whole pixels.
    painter.fillRect(QRectF(marker_centre - 1.0, y - 2.0, TRIGGER_DEBUG_MARKER_WIDTH, METER_HEIGHT),
                     palette_color("cyan"));
}

}  // namespace orv
