/*
 * Computes the target of the moving brake wall. Each frame the lock risk pulls the wall forward
 * from its base, the smoothing limits how far it moves, and the new position is stored in
 * BrakePredictiveState for the next frame and for the event. That stored wall, not the raw target,
 * then decides whether slip counts and where a soft pulse sits.
 */
#include "engines/trigger/brake_predictive.h"

#include "common/numeric.h"
#include "engines/trigger/brake_predictive_risk.h"
#include "engines/trigger/front_slip_level.h"
#include "engines/trigger/trigger_effect_names.h"
#include "engines/trigger/trigger_frame_readings.h"

#include <algorithm>

namespace orv {

namespace {

constexpr IntegerDetail BASE_WALL_PERCENT{"start_percent", 40, 40, 100};
constexpr IntegerDetail PREDICTIVE_FORCE_PERCENT{"force_percent", 70, 0, 100};
constexpr IntegerDetail PREDICTIVE_MIN_WALL_PERCENT{"max_percent", 30, 30, 95};
constexpr IntegerDetail BRAKE_PREDICTION_STRENGTH_PERCENT{"wall_percent", 0, 0, 40};

constexpr double LOWEST_WALL_PERCENT = 30.0;
// The wall comes forward quickly as the risk rises and goes back slowly, so
// a brief dip in risk does not make it wander.
constexpr double PREDICTIVE_WALL_APPROACH_RATE = 0.24;
constexpr double PREDICTIVE_WALL_RETREAT_RATE = 0.10;
// Slip only counts once the pedal is about at the wall.
constexpr double MIN_SLIP_PEDAL_PERCENT = 3.0;
constexpr double SLIP_PEDAL_WALL_MARGIN = 2.0;

struct WallLimits {
    double base = 0.0;
    double minimum = 0.0;
};

// The minimum stays at least one percent before the base, but not below 30. With base 40 and a
// configured minimum of 50 it becomes 39; with base 60 and 30 it stays 30.
WallLimits read_wall_limits(const DetailsMap* details)
{
    const auto base = static_cast<double>(read_integer_detail(details, BASE_WALL_PERCENT));
    const auto configured_minimum = static_cast<double>(read_integer_detail(details, PREDICTIVE_MIN_WALL_PERCENT));
    // The moving wall never goes past the base wall.
    return {.base = base, .minimum = std::min(configured_minimum, std::max(LOWEST_WALL_PERCENT, base - 1.0))};
}

// Moves a fixed share of the remaining distance per call, whatever the frame time. From 60, a
// target of 40 gives 55.2 and a target of 80 gives 62. A negative stored wall means there is none
// yet, so the target is taken whole.
double smoothed_wall(const BrakePredictiveState& state, double target, const WallLimits& limits)
{
    double wall = target;
    if (state.wall_smoothed >= 0.0) {
        const double rate = target < state.wall_smoothed ? PREDICTIVE_WALL_APPROACH_RATE : PREDICTIVE_WALL_RETREAT_RATE;
        wall = state.wall_smoothed + (target - state.wall_smoothed) * rate;
    }
    return std::clamp(wall, limits.minimum, 100.0);
}

void store_wall(BrakePredictiveState& state, double wall)
{
    state.wall_smoothed = wall;
    state.wall_start_percent = wall;
}

// With the wall at 40 the pedal must reach 38 before slip counts.
double predictive_slip_level(const TriggerFrameContext& context, const DetailsMap* details, double pedal, double wall)
{
    const bool slip_counts = frame_value(context.frame.speed) >= BRAKE_SLIP_RESPONSE_MIN_SPEED_KMH
        && pedal >= std::max(MIN_SLIP_PEDAL_PERCENT, wall - SLIP_PEDAL_WALL_MARGIN);
    return slip_counts ? front_slip_level(context.frame, read_decimal_detail(details, SLIP_THRESHOLD)) : 0.0;
}

}  // namespace

bool predictive_wall_known(const BrakePredictiveState& state)
{
    return state.wall_start_percent >= 0.0;
}

BrakeWallTarget brake_predictive_target(const TriggerFrameContext& context, const DetailsMap* details,
                                        BrakePredictiveState& state, TriggerForceState& force_state)
{
    const WallLimits limits = read_wall_limits(details);
    const double base_force = percent_of_full_force(details, PREDICTIVE_FORCE_PERCENT);
    // Risk and slip are skipped here. The wall jumps to the base without smoothing, so later
    // frames move on from there.
    if (frame_value(context.frame.handbrake) >= 1.0) {
        force_state.active = false;
        store_wall(state, limits.base);
        return {.force = static_cast<int>(round_half_even_to_int(base_force)), .pulse = {}};
    }
    const double pedal = pedal_percent(context.frame.brake);
    const auto strength = static_cast<double>(read_integer_detail(details, BRAKE_PREDICTION_STRENGTH_PERCENT));
    const double risk = predictive_brake_risk(context.frame, pedal);
    // With base 80, strength 40 and risk 0.5 the target is 60.
    const double target = std::max(limits.minimum, std::min(100.0, limits.base - strength * risk));
    const double wall = smoothed_wall(state, target, limits);
    store_wall(state, wall);
    const double slip_level = predictive_slip_level(context, details, pedal, wall);
    return rounded_wall_target(apply_slip_response(details, base_force, slip_level, wall, context.now_seconds));
}

}  // namespace orv
