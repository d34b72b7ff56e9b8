#include "engines/haptic/rev_limit.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "output/haptic_event_builders.h"

#include <algorithm>

namespace orv {

namespace {

// A downshift that lifts the revs by more than this is a rev-raising one.
constexpr double DOWNSHIFT_SURGE_RPM = 300.0;
constexpr double DOWNSHIFT_SURGE_SECONDS = 0.85;
// Revs climbing at least this fast count as a climb towards the limiter.
constexpr double CLIMB_RPM_PER_SECOND = 120.0;
// Frames closer than this are treated as this far apart, so a repeated time
// stamp cannot turn a small rpm step into an enormous rise.
constexpr double MIN_FRAME_GAP_SECONDS = 0.001;
constexpr double MAX_STRENGTH_SCALE = 1.2;

// How the revs are moving, as the output server expects it.
enum RiseKind : std::int64_t {
    RISE_NONE = 0,
    RISE_DOWNSHIFT_SURGE = 1,
    RISE_CLIMB = 2,
};

// The gear situation reported with every event.
struct RevGearSituation {
    std::int64_t observed_max_gear = 0;
    bool is_max_gear = false;
    double rpm_rise_per_s = 0.0;
    std::int64_t rise_kind = RISE_NONE;
};

// The rpm fields as the event carries them: finite and at least 0.
struct RevReadings {
    double rpm = 0.0;
    double max_rpm = 0.0;
    double idle_rpm = 0.0;
};

RevReadings read_revs(const TelemetryFrame& frame)
{
    return {
        .rpm = std::max(0.0, frame_number(frame.rpm)),
        .max_rpm = std::max(0.0, frame_number(frame.max_rpm)),
        .idle_rpm = std::max(0.0, frame_number(frame.idle_rpm)),
    };
}

void release_disabled_rev_limit(const TelemetryFrame& frame, RevLimitState& state, HapticEventSink& out)
{
    if (state.output_active) {
        const RevReadings revs = read_revs(frame);
        out.emit(rev_limit({.rpm = revs.rpm, .max_rpm = revs.max_rpm, .idle_rpm = revs.idle_rpm, .volume = 0.0}));
    }
    state = {};
}

// The highest gear belongs to the car: another car starts over, keeping
// only whether an event is owed a release.
void start_over_for_car(RevLimitState& state, std::int64_t car_ordinal)
{
    const bool output_active = state.output_active;
    state = RevLimitState{};
    state.car_ordinal = car_ordinal;
    state.output_active = output_active;
}

double rpm_rise_per_second(const RevLimitState& state, double rpm, double now)
{
    if (!state.previous_gear) {
        return 0.0;
    }
    const double gap = std::max(MIN_FRAME_GAP_SECONDS, now - state.previous_at);
    return std::max(0.0, (rpm - state.previous_rpm) / gap);
}

bool is_rev_raising_downshift(const RevLimitState& state, std::int64_t gear, double rpm)
{
    return state.previous_gear && gear < *state.previous_gear && rpm > state.previous_rpm + DOWNSHIFT_SURGE_RPM;
}

std::int64_t rise_kind(const RevLimitState& state, double rise, double now)
{
    if (now < state.downshift_surge_until) {
        return RISE_DOWNSHIFT_SURGE;
    }
    return rise >= CLIMB_RPM_PER_SECOND ? RISE_CLIMB : RISE_NONE;
}

// Without a known car or a forward gear there is nothing to learn from the
// frame (the transient gear between two gears included): the situation is
// reported as neutral and the history stays as it was.
RevGearSituation update_gear_situation(RevLimitState& state, const TelemetryFrame& frame, double rpm, double now)
{
    const std::int64_t car = frame.car_ordinal.value_or(0);
    const std::int64_t gear = frame.gear.value_or(0);
    if (car <= 0 || gear <= 0 || gear == TRANSIENT_GEAR_VALUE) {
        return {.observed_max_gear = state.observed_max_gear};
    }
    if (car != state.car_ordinal) {
        start_over_for_car(state, car);
    }
    const double rise = rpm_rise_per_second(state, rpm, now);
    if (is_rev_raising_downshift(state, gear, rpm)) {
        state.downshift_surge_until = now + DOWNSHIFT_SURGE_SECONDS;
    }
    state.observed_max_gear = std::max(state.observed_max_gear, gear);
    const RevGearSituation situation{
        .observed_max_gear = state.observed_max_gear,
        .is_max_gear = state.observed_max_gear > 0 && gear >= state.observed_max_gear,
        .rpm_rise_per_s = rise,
        .rise_kind = rise_kind(state, rise, now),
    };
    state.previous_gear = gear;
    state.previous_rpm = rpm;
    state.previous_at = now;
    return situation;
}

double strength_scale(const RevGearSituation& situation, const DetailsMap* details)
{
    double scale = 1.0;
    if (situation.is_max_gear) {
        scale *= 0.45 + 0.55 * read_detail(details, "max_gear_limit", 7.0) / 10.0;
    }
    if (situation.rise_kind == RISE_DOWNSHIFT_SURGE) {
        scale *= 0.45 + 0.75 * read_detail(details, "downshift_surge", 5.0) / 10.0;
    } else if (situation.rise_kind == RISE_CLIMB) {
        scale *= 0.45 + 0.75 * read_detail(details, "climb_strength", 5.0) / 10.0;
    }
    return clamp_finite(scale, 0.0, MAX_STRENGTH_SCALE);
}

OutputEventPayload rev_limit_event(const EffectSetting& setting, const RevReadings& revs,
                                   const RevGearSituation& situation)
{
    const DetailsMap* details = &setting.details;
    const PanGains pan = effect_pan_gains(details);
    return rev_limit({
        .rpm = revs.rpm,
        .max_rpm = revs.max_rpm,
        .idle_rpm = revs.idle_rpm,
        .volume = effect_strength(&setting),
        .left = pan.left,
        .right = pan.right,
        .details = details,
        .strength_scale = strength_scale(situation, details),
        .observed_max_gear = situation.observed_max_gear,
        .is_max_gear = situation.is_max_gear ? 1 : 0,
        .rise_kind = situation.rise_kind,
        .rpm_rise_per_s = round_half_even(situation.rpm_rise_per_s * 10.0) / 10.0,
    });
}

}  // namespace

void append_rev_limit_events(const HapticEffectContext& context, RevLimitState& state, HapticEventSink& out)
{
    const EffectSetting* setting = context.effect(REV_LIMIT);
    if (!effect_enabled(setting)) {
        release_disabled_rev_limit(context.frame, state, out);
        return;
    }
    const RevReadings revs = read_revs(context.frame);
    const RevGearSituation situation = update_gear_situation(state, context.frame, revs.rpm, context.now_seconds);
    // Sent whatever the revs: the output server decides from the rpm and the
    // details where the limiter is felt.
    out.emit(rev_limit_event(*setting, revs, situation));
    state.output_active = true;
}

}  // namespace orv
