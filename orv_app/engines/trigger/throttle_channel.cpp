/*
 * Combines the five throttle trigger effects into one event per frame. Each enabled effect turns
 * the frame into a force, a pulse or both, with its gain applied; forces are added up, pulses are
 * merged, and the result is sent along with one display spec per effect. The channel state carries
 * smoothing, gear tracking and the last sent values from frame to frame. When no effect is
 * enabled, the release path clears that state and sends a single closing event if something was
 * still live.
 */
#include "engines/trigger/throttle_channel.h"

#include "engines/trigger/pedal_pressure.h"
#include "engines/trigger/rpm_rev_limit_trigger.h"
#include "engines/trigger/trigger_channel_params.h"
#include "engines/trigger/trigger_effect_names.h"
#include "engines/trigger/trigger_frame_readings.h"
#include "output/event_value_conversion.h"
#include "output/trigger_event_builders.h"

#include <algorithm>
#include <array>
#include <optional>

namespace orv {

namespace {

// The release removes the specs under these names, so the list must match the names that
// `update_throttle_specs` writes, or a stale entry would stay behind.
constexpr std::array<std::string_view, 5> THROTTLE_EFFECT_NAMES{
    THROTTLE_PRESSURE, THROTTLE_TRACTION, ACCEL_G_PUNCH, RPM_REV_LIMIT, SHIFT_DOWN_HOWL};
// Percent of full force, handed to the pressure rule as its fallback.
constexpr std::int64_t THROTTLE_PRESSURE_FORCE_PERCENT_FALLBACK = 35;

struct ThrottleEffectsEnabled {
    bool pressure = false;
    bool traction = false;
    bool punch = false;
    bool rev_limit = false;
    bool howl = false;

    bool any() const { return pressure || traction || punch || rev_limit || howl; }
};

// Seconds since the last advance of each force state. The howl has no entry because it compares
// the clock with fixed end times.
struct ThrottleTimeSteps {
    double pressure = 0.0;
    double traction = 0.0;
    double punch = 0.0;
    double rev_limit = 0.0;
};

// What each R2 effect sends this frame, gain applied. An effect that is not
// enabled has force 0 and no pulse.
struct ThrottleOutputs {
    int pressure_force = 0;
    int traction_force = 0;
    int punch_force = 0;
    int rev_limit_force = 0;
    TriggerPulseOutput traction_pulse;
    TriggerPulseOutput punch_pulse;
    TriggerPulseOutput rev_limit_pulse;
    TriggerPulseOutput howl_output;
};

ThrottleEffectsEnabled read_enabled_effects(const TriggerFrameContext& context)
{
    return {
        .pressure = context.enabled(THROTTLE_PRESSURE),
        .traction = context.enabled(THROTTLE_TRACTION),
        .punch = context.enabled(ACCEL_G_PUNCH),
        .rev_limit = context.enabled(RPM_REV_LIMIT),
        .howl = context.enabled(SHIFT_DOWN_HOWL),
    };
}

// Every force state advances, enabled or not, so an effect switched on
// later measures its onset from now rather than from when it last ran.
ThrottleTimeSteps advance_throttle_time_steps(ThrottleChannelState& state, double now_seconds)
{
    return {
        .pressure = advance_time_step(state.throttle_pressure, now_seconds),
        .traction = advance_time_step(state.throttle_traction, now_seconds),
        .punch = advance_time_step(state.accel_g_punch, now_seconds),
        .rev_limit = advance_time_step(state.rpm_rev_limit, now_seconds),
    };
}

// Takes an effect's raw target to the force that is sent. `name` selects the gain and details, so
// it and `state` must belong to the same effect.
int throttle_sent_force(const TriggerFrameContext& context, std::string_view name, int target,
                        TriggerForceState& state, double dt_seconds)
{
    return faded_smoothed_force(state, target, context.gain(name), context.details(name), dt_seconds);
}

void run_throttle_pressure(const TriggerFrameContext& context, ThrottleChannelState& state, double dt_seconds,
                           ThrottleOutputs& outputs)
{
    // The same force state serves twice: the target call updates its hysteresis, then the
    // smoothing below works on it.
    const int target = pedal_pressure_target_force(pedal_percent(context.frame.throttle),
        context.details(THROTTLE_PRESSURE), THROTTLE_PRESSURE_FORCE_PERCENT_FALLBACK, state.throttle_pressure);
    outputs.pressure_force =
        throttle_sent_force(context, THROTTLE_PRESSURE, target, state.throttle_pressure, dt_seconds);
}

void run_throttle_traction(const TriggerFrameContext& context, ThrottleChannelState& state, double dt_seconds,
                           ThrottleOutputs& outputs)
{
    const int target = throttle_traction_target_force(
        context, context.details(THROTTLE_TRACTION), state.throttle_traction_state, state.throttle_traction);
    outputs.traction_force =
        throttle_sent_force(context, THROTTLE_TRACTION, target, state.throttle_traction, dt_seconds);
    // Read only after the target call above, which is handed the state that holds this pulse.
    outputs.traction_pulse =
        apply_pulse_gain(state.throttle_traction_state.pulse_output, context.gain(THROTTLE_TRACTION));
}

void run_accel_g_punch(const TriggerFrameContext& context, ThrottleChannelState& state, double dt_seconds,
                       ThrottleOutputs& outputs)
{
    const DetailsMap* details = context.details(ACCEL_G_PUNCH);
    const int target = accel_g_punch_target_force(context, details, state.accel_g_punch_state);
    outputs.punch_force = throttle_sent_force(context, ACCEL_G_PUNCH, target, state.accel_g_punch, dt_seconds);
    // The pulse level comes from the effect's state, so the target call has to run first in the
    // frame.
    outputs.punch_pulse = apply_pulse_gain(
        accel_g_punch_pulse_output(details, state.accel_g_punch_state.last_pulse_level), context.gain(ACCEL_G_PUNCH));
}

void run_rpm_rev_limit(const TriggerFrameContext& context, ThrottleChannelState& state, double dt_seconds,
                       ThrottleOutputs& outputs)
{
    const DetailsMap* details = context.details(RPM_REV_LIMIT);
    // The raw target is kept because the pulse needs it too; the force below has already been
    // through gain and smoothing.
    const int target = rpm_rev_limit_target_force(context.frame, details);
    outputs.rev_limit_force = throttle_sent_force(context, RPM_REV_LIMIT, target, state.rpm_rev_limit, dt_seconds);
    // The pulse follows the target before gain; the gain then fades it
    // exactly as it fades the force.
    outputs.rev_limit_pulse =
        apply_pulse_gain(rpm_rev_limit_pulse_output(details, target), context.gain(RPM_REV_LIMIT));
}

void run_shift_down_howl(const TriggerFrameContext& context, ThrottleChannelState& state, ThrottleOutputs& outputs)
{
    const DetailsMap* details = context.details(SHIFT_DOWN_HOWL);
    // Tracking comes before the output, so a downshift seen in this frame already gives its kick
    // in this frame.
    track_shift_down_howl(context, details, state.shift_down_howl);
    outputs.howl_output = apply_pulse_gain(
        shift_down_howl_output(context.now_seconds, details, state.shift_down_howl), context.gain(SHIFT_DOWN_HOWL));
}

// A disabled contributor starts from scratch when it is switched on again:
// no half-tracked shift, no onset carried over.
ThrottleOutputs run_throttle_effects(
    const TriggerFrameContext& context, const ThrottleEffectsEnabled& enabled, ThrottleChannelState& state)
{
    // Runs ahead of the effects, which need their steps for smoothing, and ahead of the resets
    // below, which wipe the advanced states again.
    const ThrottleTimeSteps steps = advance_throttle_time_steps(state, context.now_seconds);
    ThrottleOutputs outputs;
    if (enabled.pressure) {
        run_throttle_pressure(context, state, steps.pressure, outputs);
    }
    if (enabled.traction) {
        run_throttle_traction(context, state, steps.traction, outputs);
    }
    if (enabled.punch) {
        run_accel_g_punch(context, state, steps.punch, outputs);
    } else {
        state.accel_g_punch = {};
        state.accel_g_punch_state = {};
    }
    if (enabled.rev_limit) {
        run_rpm_rev_limit(context, state, steps.rev_limit, outputs);
    } else {
        state.rpm_rev_limit = {};
    }
    if (enabled.howl) {
        run_shift_down_howl(context, state, outputs);
    } else {
        // This also forgets the previous gear, so the first gear after switching on is recorded
        // and cannot count as a downshift. A howl in progress is cut off.
        state.shift_down_howl = {};
    }
    return outputs;
}

// The traction wall is the only R2 effect that places a wall.
std::optional<double> throttle_wall_percent(const ThrottleChannelState& state, const ThrottleOutputs& outputs)
{
    // The force is checked as well because the state can still hold a known wall while traction
    // sends no force; such a wall must not reach the event.
    if (outputs.traction_force > 0 && traction_wall_known(state.throttle_traction_state)) {
        return state.throttle_traction_state.wall_start_percent;
    }
    return std::nullopt;
}

// Writes the specs of all five effects, including disabled ones, which appear with force 0 and no
// pulse.
void update_throttle_specs(double now_seconds, const ThrottleChannelState& state, const ThrottleOutputs& outputs,
                           TriggerOutputSpecMap& specs)
{
    specs.insert_or_assign(THROTTLE_PRESSURE, make_trigger_output_spec(outputs.pressure_force, {}, {}, now_seconds));
    // Unlike the wall in the event, this one depends only on the wall being known, so the spec can
    // carry it while the traction force is 0.
    const double traction_wall = traction_wall_known(state.throttle_traction_state)
        ? state.throttle_traction_state.wall_start_percent
        : NO_WALL_PERCENT;
    specs.insert_or_assign(THROTTLE_TRACTION,
        make_trigger_output_spec(outputs.traction_force, {.start = traction_wall, .end = 100.0},
                                 outputs.traction_pulse, now_seconds));
    specs.insert_or_assign(ACCEL_G_PUNCH,
        make_trigger_output_spec(outputs.punch_force, {}, outputs.punch_pulse, now_seconds));
    specs.insert_or_assign(RPM_REV_LIMIT,
        make_trigger_output_spec(outputs.rev_limit_force, {}, outputs.rev_limit_pulse, now_seconds));
    // The howl has no force of its own: the HUD shows its strength instead.
    specs.insert_or_assign(SHIFT_DOWN_HOWL,
        make_trigger_output_spec(outputs.howl_output.display, {}, outputs.howl_output, now_seconds));
}

OutputEventPayload throttle_event(int force, const TriggerPulseOutput& pulse, std::optional<double> wall_percent,
                               const WallClock& wall_clock)
{
    return trigger_throttle(trigger_channel_params<TriggerThrottleParams>(force, pulse, wall_percent), wall_clock);
}

// Keeps the forces after gain and smoothing. A disabled effect stores 0, as its output was never
// filled in.
void store_sent_forces(ThrottleChannelState& state, const ThrottleOutputs& outputs)
{
    state.throttle_pressure.last_sent_force = outputs.pressure_force;
    state.throttle_traction.last_sent_force = outputs.traction_force;
    state.accel_g_punch.last_sent_force = outputs.punch_force;
    state.rpm_rev_limit.last_sent_force = outputs.rev_limit_force;
}

// Two signs are needed: the last output covers a pulse that was sent, while the start time covers
// a howl that is under way but silent, for example at gain 0.
bool howl_is_live(const ShiftDownHowlState& howl)
{
    return howl.last_output.display > 0 || howl.started_at > 0.0;
}

}  // namespace

// Produces the frame's event and specs, or hands over to the release when no effect is enabled.
// While at least one is enabled an event goes out on each call, even with force 0.
void append_throttle_payloads(const TriggerFrameContext& context, ThrottleChannelState& state, TriggerFrameOutput& out)
{
    const ThrottleEffectsEnabled enabled = read_enabled_effects(context);
    if (!enabled.any()) {
        append_throttle_release(state, context.wall_clock, out);
        return;
    }
    const ThrottleOutputs outputs = run_throttle_effects(context, enabled, state);
    // Several effects may together exceed the range: 120 + 96 + 80 = 296 is sent as 255. The howl
    // is missing from the sum because it acts through its pulse alone.
    const int force = std::clamp(
        outputs.pressure_force + outputs.traction_force + outputs.punch_force + outputs.rev_limit_force, 0, 255);
    const TriggerPulseOutput pulse = merge_pulse_outputs(
        {outputs.traction_pulse, outputs.punch_pulse, outputs.rev_limit_pulse, outputs.howl_output});
    // Has to follow the effects, since their reset of a disabled howl clears this field. The
    // release reads it to tell whether a howl pulse was sent last.
    state.shift_down_howl.last_output = outputs.howl_output;
    store_sent_forces(state, outputs);
    update_throttle_specs(context.now_seconds, state, outputs, out.specs);
    out.events.push_back(throttle_event(force, pulse, throttle_wall_percent(state, outputs), context.wall_clock));
}

void append_throttle_release(ThrottleChannelState& state, const WallClock& wall_clock, TriggerFrameOutput& out)
{
    const bool live = force_state_is_live(state.throttle_pressure) || force_state_is_live(state.throttle_traction)
        || force_state_is_live(state.accel_g_punch) || force_state_is_live(state.rpm_rev_limit)
        || howl_is_live(state.shift_down_howl);
    // With nothing live there is nothing to undo: no event is added and the specs stay untouched.
    // This keeps an idle channel from sending a release every frame.
    if (!live) {
        return;
    }
    clear_force_state(state.throttle_pressure);
    clear_force_state(state.throttle_traction);
    clear_force_state(state.accel_g_punch);
    clear_force_state(state.rpm_rev_limit);
    // The effects' own states go too, so a later start finds no old wall, pulse level or gear. The
    // liveness check above must come before these resets, as it reads the values they clear.
    state.throttle_traction_state = {};
    state.accel_g_punch_state = {};
    state.shift_down_howl = {};
    remove_trigger_output_specs(out.specs, THROTTLE_EFFECT_NAMES);
    // The closing event sets force 0 and leaves the other parameters at their defaults.
    out.events.push_back(trigger_throttle({.force = 0.0}, wall_clock));
}

}  // namespace orv
