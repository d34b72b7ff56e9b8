#pragma once

#include "common/clock.h"
#include "hud/hud_overlay_base.h"
#include "hud/trigger_hud_output.h"
#include "hud/trigger_hud_vibration.h"

#include <QRectF>

#include <array>
#include <optional>

namespace orv {

// The Trigger HUD: one gauge per adaptive trigger, L2 above R2, showing
// what the trigger engine sends rather than what the game reports: the
// pedal's position, the resistance wall and the vibration of the effects
// that drive each trigger. The vibration bars swing with the time between
// repaints, taken from the state's clock.
class TriggerHudOverlay final : public HudOverlayBase {
public:
    static constexpr int WIDTH = 152;
    static constexpr int HEIGHT = 184;

    explicit TriggerHudOverlay(AppState& state);
    // Time comes from the state's clock; tests may pass another one.
    TriggerHudOverlay(AppState& state, const MonotonicClock& clock);

    // The cell a trigger's gauge is fitted into, in design units.
    static QRectF gauge_cell(TriggerHudSide side);
    // The needle's angle for a trigger at the last frame: released while no
    // frame was parsed or the pedal's value is broken.
    static double needle_degrees(const AppState& state, TriggerHudSide side);

protected:
    void paint_hud(QPainter& painter, const QSizeF& logical_size) override;

private:
    double take_frame_seconds();
    void paint_gauge(QPainter& painter, TriggerHudSide side, double frame_seconds);

    const MonotonicClock& clock_;
    std::optional<double> last_repaint_seconds_;
    std::array<TriggerHudVibration, 2> vibrations_;
};

}  // namespace orv
