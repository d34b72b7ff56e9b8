#include "hud/drift_hud_tyre_spin.h"

#include "common/numeric.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double BASE_RATE = 45.0;
constexpr double SPEED_RATE = 220.0;
constexpr double FULL_SPEED_KMH = 120.0;
constexpr double DRIFT_FACTOR = 1.65;
constexpr double FADE_FACTOR = 2.45;
constexpr double MIN_MOVING_KMH = 1.0;
// A drift state at a standstill (the car spun to a halt) still turns slowly,
// so the HUD does not look frozen while the state lasts.
constexpr double IDLE_DRIFT_RATE = 18.0;
constexpr double FULL_TURN = 360.0;

}  // namespace

double DriftTyreSpin::rate_degrees_per_second(const DriftTyreMotion& motion)
{
    const double speed = clamp_finite(motion.speed_kmh, 0.0, FULL_SPEED_KMH);
    const bool drift_state = motion.drift_active || motion.fade_active;
    if (!motion.race_on || speed < MIN_MOVING_KMH) {
        return drift_state ? IDLE_DRIFT_RATE : 0.0;
    }
    double rate = BASE_RATE + speed / FULL_SPEED_KMH * SPEED_RATE;
    if (motion.drift_active) {
        rate *= DRIFT_FACTOR;
    }
    if (motion.fade_active) {
        rate *= FADE_FACTOR;
    }
    return rate;
}

double DriftTyreSpin::advance(const DriftTyreMotion& motion, double now_seconds)
{
    const double elapsed = last_update_seconds_ ? now_seconds - *last_update_seconds_ : 0.0;
    last_update_seconds_ = now_seconds;
    const double step = clamp_finite(elapsed, 0.0, MAX_STEP_SECONDS);
    angle_degrees_ = std::fmod(angle_degrees_ + rate_degrees_per_second(motion) * step, FULL_TURN);
    return angle_degrees_;
}

}  // namespace orv
