#include "engines/trigger/throttle_traction.h"

#include "common/numeric.h"
#include "engines/trigger/brake_slip_response.h"
#include "engines/trigger/front_slip_level.h"
#include "engines/trigger/trigger_frame_readings.h"
#include "engines/trigger/trigger_pulse_style.h"

#include <algorithm>

namespace orv {

namespace {

constexpr IntegerDetail TRACTION_FORCE_PERCENT{"force_percent", 35, 0, 100};
constexpr IntegerDetail TRACTION_MIN_WALL_PERCENT{"max_percent", 45, 20, 95};
constexpr IntegerDetail TRACTION_PREDICTION_STRENGTH_PERCENT{"wall_percent", 35, 0, 60};
constexpr DecimalDetail SLIP_END_THRESHOLD{"slip_end_threshold", 2.2, 0.1, 5.0};
constexpr IntegerDetail TRACTION_SLIP_DROP_LOW_PERCENT{"slip_drop_low_percent", 0, 0, 100};
constexpr IntegerDetail TRACTION_SLIP_PULSE_START_PERCENT{"slip_pulse_start_percent", 15, 10, 99};
constexpr IntegerDetail TRACTION_SLIP_PULSE_END_PERCENT{"slip_pulse_end_percent", 100, 100, 150};

// A resting foot or a car at a standstill: nothing to feel, and the slip
// figures of a stopped car are noise.
constexpr double MIN_PEDAL_PERCENT = 3.0;
constexpr double TRACTION_MIN_SPEED_KMH = 4.0;
// The slip-off threshold stays at least this far above the slip threshold,
// so the wall always has a stretch where it stands at full risk.
constexpr double MIN_SLIP_OFF_MARGIN = 0.1;
constexpr double WALL_REST_PERCENT = 100.0;
// The wall comes forward quickly as the wheels start to spin and goes back
// slowly, so a brief grip recovery does not make it wander.
constexpr double TRACTION_WALL_APPROACH_RATE = 0.30;
constexpr double TRACTION_WALL_RETREAT_RATE = 0.12;
// Once the pedal is this close to the wall the player feels at least the
// floor share of the full force, spin or no spin.
constexpr double WALL_REACH_MARGIN_PERCENT = 18.0;
constexpr double MIN_WALL_REACH_PERCENT = 8.0;
constexpr double WALL_FORCE_FLOOR = 0.18;

struct SlipThresholds {
    double slip = 0.0;  // where the ratio risk is full
    double slip_off = 0.0;  // where the wall gives way
};

// What the driven wheels do: the largest forward spin of the pair (0 when
// neither spins forward) and the largest combined slip.
struct DrivenSlip {
    double ratio = 0.0;
    double combined = 0.0;
};

SlipThresholds read_slip_thresholds(const DetailsMap* details)
{
    const double slip = read_decimal_detail(details, SLIP_THRESHOLD);
    const double slip_off = std::max(read_decimal_detail(details, SLIP_END_THRESHOLD), slip + MIN_SLIP_OFF_MARGIN);
    return {.slip = slip, .slip_off = slip_off};
}

DrivenSlip driven_pair_slip(const std::optional<float>& ratio_left, const std::optional<float>& ratio_right,
                            const std::optional<float>& combined_left, const std::optional<float>& combined_right)
{
    return {
        .ratio = std::max({0.0, frame_value(ratio_left), frame_value(ratio_right)}),
        .combined = std::max(frame_magnitude(combined_left), frame_magnitude(combined_right)),
    };
}

// Drive train 0 is front-wheel drive; every other value, and none, drives
// the rear.
DrivenSlip driven_slip(const TelemetryFrame& frame)
{
    if (frame.drive_train == 0) {
        return driven_pair_slip(frame.tire_slip_ratio_fl, frame.tire_slip_ratio_fr, frame.tire_combined_slip_fl,
                                frame.tire_combined_slip_fr);
    }
    return driven_pair_slip(frame.tire_slip_ratio_rl, frame.tire_slip_ratio_rr, frame.tire_combined_slip_rl,
                            frame.tire_combined_slip_rr);
}

// 0..1: how close the driven wheels are to spinning away, counted only under
// real throttle and below the speeds where wheelspin cannot happen.
double traction_risk(double pedal, double speed_kmh, const DrivenSlip& slip, double slip_threshold)
{
    const double throttle_gate = smoothstep(12.0, 60.0, pedal);
    const double speed_gate = 1.0 - smoothstep(210.0, 270.0, speed_kmh);
    const double ratio_risk = smoothstep(std::max(0.25, 0.55 * slip_threshold), slip_threshold, slip.ratio);
    const double combined_risk = 0.55 * smoothstep(0.35, std::max(0.75, 0.85 * slip_threshold), slip.combined);
    return clamp_finite(std::max(ratio_risk, combined_risk) * throttle_gate * speed_gate, 0.0, 1.0);
}

// Moves the wall towards its target for this risk and stores it.
double update_traction_wall(ThrottleTractionState& state, const DetailsMap* details, double risk)
{
    const auto minimum = static_cast<double>(read_integer_detail(details, TRACTION_MIN_WALL_PERCENT));
    const auto strength = static_cast<double>(read_integer_detail(details, TRACTION_PREDICTION_STRENGTH_PERCENT));
    const double target = std::max(minimum, std::min(WALL_REST_PERCENT, WALL_REST_PERCENT - strength * risk));
    double wall = target;
    if (traction_wall_known(state)) {
        const double rate = target < state.wall_smoothed ? TRACTION_WALL_APPROACH_RATE : TRACTION_WALL_RETREAT_RATE;
        wall = state.wall_smoothed + (target - state.wall_smoothed) * rate;
    }
    wall = std::clamp(wall, minimum, WALL_REST_PERCENT);
    state.wall_smoothed = wall;
    state.wall_start_percent = wall;
    return wall;
}

// Full force scaled by the risk, with a floor once the pedal reaches the wall.
double wall_force(const DetailsMap* details, double pedal, double wall, double risk)
{
    const bool pedal_at_wall = pedal >= std::max(MIN_WALL_REACH_PERCENT, wall - WALL_REACH_MARGIN_PERCENT);
    const double gate = pedal_at_wall ? std::max(WALL_FORCE_FLOOR, risk) : risk;
    return percent_of_full_force(details, TRACTION_FORCE_PERCENT) * std::clamp(gate, 0.0, 1.0);
}

// The slip pulses warn between `slip_pulse_start_percent` and
// `slip_pulse_end_percent` of the slip threshold.
bool in_warning_window(const DetailsMap* details, double slip_ratio, double slip_threshold)
{
    if (!read_boolean_detail(details, "slip_pulse_enabled", false)) {
        return false;
    }
    const double level = slip_ratio / std::max(0.1, slip_threshold);
    const double start = static_cast<double>(read_integer_detail(details, TRACTION_SLIP_PULSE_START_PERCENT)) / 100.0;
    const double end = static_cast<double>(read_integer_detail(details, TRACTION_SLIP_PULSE_END_PERCENT)) / 100.0;
    return level >= start && level < end;
}

// The warning in the effect's style: the kick replaces the force, the
// pulses ride on it.
double warn(const TriggerFrameContext& context, const DetailsMap* details, double force, double wall,
            ThrottleTractionState& state)
{
    switch (traction_slip_pulse_style(read_text_detail(details, "slip_pulse_style", "Soft Pulse"))) {
    case TriggerPulseStyle::PULSE_KICK:
        return slip_kick_force(details, context.now_seconds);
    case TriggerPulseStyle::STRONG_PULSE:
        state.pulse_output = slip_strong_pulse(details);
        return force;
    case TriggerPulseStyle::SOFT_PULSE:
        break;
    }
    state.pulse_output = slip_soft_pulse(details, wall);
    return force;
}

int rounded_force(double force)
{
    return static_cast<int>(round_half_even_to_int(clamp_finite(force, 0.0, 255.0)));
}

}  // namespace

bool traction_wall_known(const ThrottleTractionState& state)
{
    return state.wall_start_percent >= 0.0;
}

int throttle_traction_target_force(const TriggerFrameContext& context, const DetailsMap* details,
                                   ThrottleTractionState& state, TriggerForceState& force_state)
{
    state.pulse_output = {};
    const double pedal = pedal_percent(context.frame.throttle);
    const double speed = frame_value(context.frame.speed);
    if (pedal < MIN_PEDAL_PERCENT || speed < TRACTION_MIN_SPEED_KMH) {
        force_state.active = false;
        state = {};
        return 0;
    }
    const SlipThresholds thresholds = read_slip_thresholds(details);
    const DrivenSlip slip = driven_slip(context.frame);
    const double risk = traction_risk(pedal, speed, slip, thresholds.slip);
    const double wall = update_traction_wall(state, details, risk);
    if (slip.ratio >= thresholds.slip_off) {
        return rounded_force(percent_of_full_force(details, TRACTION_SLIP_DROP_LOW_PERCENT));
    }
    double force = wall_force(details, pedal, wall, risk);
    if (in_warning_window(details, slip.ratio, thresholds.slip)) {
        force = warn(context, details, force, wall, state);
    }
    return rounded_force(force);
}

}  // namespace orv
