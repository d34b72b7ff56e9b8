#include "hud/trigger_hud_vibration.h"

#include "hud/trigger_hud_gauge_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double BASE_SWING_HZ = 3.0;
constexpr double SWING_HZ_PER_HZ = 0.55;
// A start this close to the pressed end counts as the pressed end.
constexpr double NO_ROOM_DEGREES = 2.0;
constexpr double SWING_FRACTION = 0.12;
constexpr double MIN_HALF_WIDTH = 1.0;
constexpr double MAX_HALF_WIDTH = 7.0;

}  // namespace

TriggerHudSwing trigger_vibration_swing(double start_percent)
{
    double start = trigger_travel_degrees(start_percent);
    if (std::abs(start - TRIGGER_PRESSED_DEGREES) < NO_ROOM_DEGREES) {
        start = TRIGGER_RELEASED_DEGREES;
    }
    const double span = std::abs(start - TRIGGER_PRESSED_DEGREES);
    return {(TRIGGER_PRESSED_DEGREES + start) / 2.0,
            std::min(MAX_HALF_WIDTH, std::max(MIN_HALF_WIDTH, span * SWING_FRACTION))};
}

std::optional<double> TriggerHudVibration::advance(const std::optional<TriggerHudGaugePulse>& pulse,
                                                   double frame_seconds)
{
    if (!pulse) {
        history_.clear();
        return std::nullopt;
    }
    // One turn is enough: sin is periodic, and the phase must not grow until
    // it loses precision over a long session.
    phase_ = std::fmod(phase_ + frame_seconds * (BASE_SWING_HZ + pulse->frequency * SWING_HZ_PER_HZ) * TWO_PI, TWO_PI);
    const TriggerHudSwing swing = trigger_vibration_swing(pulse->start_percent);
    // travel = 0.5 + 0.5 sin(phase) runs the bar from one edge of the swing
    // (travel 0) to the other (travel 1).
    const double travel = 0.5 + 0.5 * std::sin(phase_);
    const double angle = swing.middle_degrees + swing.half_width_degrees * (2.0 * travel - 1.0);
    history_.push(angle);
    return angle;
}

}  // namespace orv
