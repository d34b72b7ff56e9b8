#pragma once

#include "hud/hud_paint_tools.h"
#include "hud/trigger_hud_output.h"

#include <optional>

namespace orv {

// The swinging bar that shows one trigger's vibration: its phase advances
// with the vibration's frequency at every repaint, and its last angles are
// remembered for the trail behind it. Threading: GUI thread only.
class TriggerHudVibration {
public:
    // Advances the phase by `frame_seconds` and returns the bar's angle
    // (degrees), remembering it; without a pulse the remembered angles are
    // forgotten, so a later vibration starts without a stale trail.
    std::optional<double> advance(const std::optional<TriggerHudGaugePulse>& pulse, double frame_seconds);

    const NeedleTrail& history() const { return history_; }

private:
    double phase_ = 0.0;  // radians, kept within one turn
    NeedleTrail history_;
};

// The angle the bar swings around and how far it swings either way, for a
// pulse starting at `start_percent`: the middle between the start and the
// fully pressed end. A start at the pressed end would leave no room, so the
// whole gauge is used then.
struct TriggerHudSwing {
    double middle_degrees;
    double half_width_degrees;
};
TriggerHudSwing trigger_vibration_swing(double start_percent);

}  // namespace orv
