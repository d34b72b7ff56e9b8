/*
 * Paints both trigger gauges on each repaint. The time since the previous repaint is measured once
 * and handed to both; each gauge then sums up its trigger's fresh outputs, moves its vibration bar
 * on by that time and draws its parts from back to front. Between repaints only the last clock
 * reading and one vibration state per trigger are kept, so the speed of the bars does not hang on
 * the repaint rate, short of the frame limit.
 */
#include "hud/trigger_hud_overlay.h"

#include "common/numeric.h"
#include "hud/trigger_hud_gauge_geometry.h"
#include "hud/trigger_hud_gauge_painter.h"
#include "state/app_state.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace orv {

namespace {

struct GaugeStyle {
    const char* label;
    QColor needle;
    QColor remaining_travel;
};

const GaugeStyle L2_STYLE{"L2", QColor("#13C9B4"), QColor("#119C8E")};
const GaugeStyle R2_STYLE{"R2", QColor("#f1c40f"), QColor("#6f5d14")};

constexpr double MAX_PEDAL = 255.0;
// A repaint after a long pause swings the bars as if one short frame had
// passed, rather than jumping.
constexpr double MAX_FRAME_SECONDS = 0.05;
// Both cells are lifted so the dials, which hang below their centres, sit
// close under the window's top and leave the bottom for R2's vibration bar.
constexpr double L2_LIFT = 2.0;
constexpr double R2_LIFT = 14.0;

double cell_gap()
{
    // At a height of 184 the 5 percent would be 9.2, so the gap is 8.
    return std::clamp(TriggerHudOverlay::HEIGHT * 0.05, 4.0, 8.0);
}

const GaugeStyle& style_of(TriggerHudSide side)
{
    return side == TriggerHudSide::L2 ? L2_STYLE : R2_STYLE;
}

std::size_t index_of(TriggerHudSide side)
{
    // The slot in vibrations_; both triggers need their own, or their phases and trails would mix.
    return side == TriggerHudSide::L2 ? 0 : 1;
}


}  // namespace

TriggerHudOverlay::TriggerHudOverlay(AppState& state) : TriggerHudOverlay(state, state.telemetry.clock()) {}

// Only a reference to the clock is kept, so it must outlive the overlay.
TriggerHudOverlay::TriggerHudOverlay(AppState& state, const MonotonicClock& clock)
    : HudOverlayBase(state, {"Trigger", "Trigger HUD", WIDTH, HEIGHT, 876, 100}), clock_(clock)
{
}

QRectF TriggerHudOverlay::gauge_cell(TriggerHudSide side)
{
    const double cell_height = (HEIGHT - cell_gap()) / 2.0;
    const double gauge_width = std::min<double>(WIDTH, cell_height * 2.0);
    const double left = (WIDTH - gauge_width) / 2.0;
    // With cells 88 high, L2 runs from -2 to 86 and R2 from 82 to 170. The cells overlap by 4
    // units, and 14 stay free at the bottom.
    const double top = side == TriggerHudSide::L2 ? -L2_LIFT : cell_height + cell_gap() - R2_LIFT;
    return {left, top, gauge_width, cell_height};
}

double TriggerHudOverlay::needle_degrees(const AppState& state, TriggerHudSide side)
{
    const TelemetryState& telemetry = state.telemetry;
    const std::optional<float>& pedal = side == TriggerHudSide::L2 ? telemetry.last_brake : telemetry.last_throttle;
    // A pedal value of 102 gives 0.4, or 40 percent of travel, and puts the needle at 162 degrees.
    const double position =
        telemetry.last_parsed && pedal ? clamp_finite(static_cast<double>(*pedal) / MAX_PEDAL, 0.0, 1.0) : 0.0;
    return trigger_travel_degrees(position * 100.0);
}

void TriggerHudOverlay::paint_hud(QPainter& painter, const QSizeF& logical_size)
{
    // The width alone sets the scale for both axes, so the dials stay round.
    const double scale = logical_size.width() / WIDTH;
    painter.scale(scale, scale);
    // Taken once for both gauges: a second call would measure from the first and leave R2 almost
    // no time to move.
    const double frame_seconds = take_frame_seconds();
    paint_gauge(painter, TriggerHudSide::L2, frame_seconds);
    paint_gauge(painter, TriggerHudSide::R2, frame_seconds);
}

double TriggerHudOverlay::take_frame_seconds()
{
    const double now = clock_.now_seconds();
    if (!std::isfinite(now)) {
        return 0.0;  // a broken reading must not become the base of every later one
    }
    // The first repaint has no earlier reading and counts as 0 seconds; a clock that ran backwards
    // is clamped to 0 below.
    const double elapsed = last_repaint_seconds_ ? now - *last_repaint_seconds_ : 0.0;
    last_repaint_seconds_ = now;
    return clamp_finite(elapsed, 0.0, MAX_FRAME_SECONDS);
}

void TriggerHudOverlay::paint_gauge(QPainter& painter, TriggerHudSide side, double frame_seconds)
{
    const AppState& state = app_state();
    const TriggerHudOutput output = summarize_trigger_output(state.trigger_debug, side, clock_.now_seconds());
    const std::optional<TriggerHudGaugePulse> pulse = displayed_trigger_pulse(output);
    // A reference, because phase and trail must carry over to the next repaint.
    TriggerHudVibration& vibration = vibrations_[index_of(side)];
    // Called even without a pulse, since that clears the trail and keeps old angles from smearing
    // into the next vibration.
    const std::optional<double> bar_degrees = vibration.advance(pulse, frame_seconds);
    const double needle = needle_degrees(state, side);
    const GaugeStyle& style = style_of(side);

    const TriggerHudGaugePainter gauge(painter, TriggerHudGaugeGeometry(gauge_cell(side)));
    gauge.draw_dial();
    gauge.draw_label(QString::fromLatin1(style.label), style.needle);
    gauge.draw_remaining_travel(needle, style.remaining_travel);
    gauge.draw_wall(output.force, output.wall_start, output.wall_end);
    // advance returns an angle only when it was given a pulse, so pulse can be dereferenced here.
    if (bar_degrees) {
        gauge.draw_vibration(*bar_degrees, pulse->amplitude, vibration.history());
    }
    // Drawn last so that neither the wall nor the vibration bar hides the pedal's position.
    gauge.draw_needle(needle, style.needle);
}

}  // namespace orv
