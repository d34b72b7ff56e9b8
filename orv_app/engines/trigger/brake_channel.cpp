/*
 * Turns one frame's brake settings and telemetry into a single L2 event and three debug specs.
 * append_brake_payloads picks one effect, runs it, records the forces, then writes the specs and
 * the event; with no effect enabled it hands over to append_brake_release. BrakeChannelState
 * carries the force states and the predictive wall from frame to frame, while BrakeOutputs lives
 * for one frame. The effects must run before the specs and the event are built, because both read
 * the predictive wall that the run has just stored.
 */
#include "engines/trigger/brake_channel.h"

#include "engines/trigger/brake_resistance.h"
#include "engines/trigger/pedal_pressure.h"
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

// The specs dropped on release; they have to match the keys update_brake_specs writes.
constexpr std::array<std::string_view, 3> BRAKE_EFFECT_NAMES{
    BRAKE_PRESSURE, BRAKE_RESISTANCE, BRAKE_RESISTANCE_PREDICTIVE};
constexpr std::int64_t BRAKE_PRESSURE_FORCE_PERCENT_FALLBACK = 45;

// The forces and pulses the brake effects send this frame, gain applied. An
// effect that does not run has force 0 and no pulse.
struct BrakeOutputs {
    int pressure_force = 0;
    int resistance_force = 0;
    int predictive_force = 0;
    TriggerPulseOutput resistance_pulse;
    TriggerPulseOutput predictive_pulse;
};

struct BrakeTimeSteps {
    double pressure = 0.0;
    double resistance = 0.0;
    double predictive = 0.0;
};

// Every state advances, running or not, so an effect that takes over later
// measures its onset from now rather than from when it last ran.
BrakeTimeSteps advance_brake_time_steps(BrakeChannelState& state, double now_seconds)
{
    return {
        .pressure = advance_time_step(state.brake_pressure, now_seconds),
        .resistance = advance_time_step(state.brake_resistance, now_seconds),
        .predictive = advance_time_step(state.brake_predictive, now_seconds),
    };
}

// A running effect's target as sent: its own gain, then its soft onset.
int brake_sent_force(const TriggerFrameContext& context, std::string_view name, int target,
                     TriggerForceState& state, double dt_seconds)
{
    // Gain comes before the smoothing, so the onset eases towards the force that is really wanted.
    // `state` must be the one that belongs to `name`.
    const int faded = apply_force_gain(target, context.gain(name));
    const auto smooth_start_ms = static_cast<double>(read_integer_detail(context.details(name), SMOOTH_START_MS));
    return smooth_force(state, faded, dt_seconds, smooth_start_ms);
}

// Fills only the outputs of the selected effect. The time steps are taken first, before any target
// or smoothing uses the force states.
BrakeOutputs run_brake_effects(const TriggerFrameContext& context, const BrakeEffectSelection& selection,
                               BrakeChannelState& state)
{
    const BrakeTimeSteps steps = advance_brake_time_steps(state, context.now_seconds);
    BrakeOutputs outputs;
    if (selection.pressure) {
        const int target = pedal_pressure_target_force(pedal_percent(context.frame.brake),
            context.details(BRAKE_PRESSURE), BRAKE_PRESSURE_FORCE_PERCENT_FALLBACK, state.brake_pressure);
        outputs.pressure_force =
            brake_sent_force(context, BRAKE_PRESSURE, target, state.brake_pressure, steps.pressure);
    }
    if (selection.resistance) {
        const BrakeWallTarget target = brake_resistance_target(context, context.details(BRAKE_RESISTANCE));
        // The state keeps the pulse as computed, before gain; the event and the specs get the
        // gained one from `outputs`.
        state.brake_resistance_pulse = target.pulse;
        outputs.resistance_force =
            brake_sent_force(context, BRAKE_RESISTANCE, target.force, state.brake_resistance, steps.resistance);
        outputs.resistance_pulse = apply_pulse_gain(target.pulse, context.gain(BRAKE_RESISTANCE));
    }
    if (selection.predictive) {
        // This call also moves the wall in `brake_predictive_state` and, with the handbrake
        // pulled, clears `active` in the force state, so it has to come before the smoothing
        // below.
        const BrakeWallTarget target = brake_predictive_target(context, context.details(BRAKE_RESISTANCE_PREDICTIVE),
                                                               state.brake_predictive_state, state.brake_predictive);
        state.brake_predictive_pulse = target.pulse;
        outputs.predictive_force = brake_sent_force(
            context, BRAKE_RESISTANCE_PREDICTIVE, target.force, state.brake_predictive, steps.predictive);
        outputs.predictive_pulse = apply_pulse_gain(target.pulse, context.gain(BRAKE_RESISTANCE_PREDICTIVE));
    }
    return outputs;
}

double resistance_wall_percent(const TriggerFrameContext& context)
{
    return static_cast<double>(read_integer_detail(context.details(BRAKE_RESISTANCE), BRAKE_RESISTANCE_START_PERCENT));
}

// The wall position (percent of travel) the event places, if any.
std::optional<double> brake_wall_percent(
    const TriggerFrameContext& context, const BrakeEffectSelection& selection, const BrakeChannelState& state,
    const BrakeOutputs& outputs)
{
    // The state can still hold a position from an earlier predictive run, so the selection and the
    // force are checked too. Without force no wall is placed.
    if (selection.predictive && outputs.predictive_force > 0 && predictive_wall_known(state.brake_predictive_state)) {
        return state.brake_predictive_state.wall_start_percent;
    }
    if (selection.resistance && outputs.resistance_force > 0) {
        return resistance_wall_percent(context);
    }
    return std::nullopt;
}

// Writes all three entries on every call, so an effect that has stopped running shows force 0 and
// not its last active values. A wall without force gets NO_WALL_PERCENT as its start.
void update_brake_specs(const TriggerFrameContext& context, const BrakeChannelState& state,
                        const BrakeOutputs& outputs, TriggerOutputSpecMap& specs)
{
    const double now = context.now_seconds;
    specs.insert_or_assign(BRAKE_PRESSURE, make_trigger_output_spec(outputs.pressure_force, {}, {}, now));
    const double resistance_wall = outputs.resistance_force > 0 ? resistance_wall_percent(context) : NO_WALL_PERCENT;
    specs.insert_or_assign(BRAKE_RESISTANCE,
        make_trigger_output_spec(outputs.resistance_force, {.start = resistance_wall, .end = 100.0},
                                 outputs.resistance_pulse, now));
    const bool predictive_wall_shown =
        outputs.predictive_force > 0 && predictive_wall_known(state.brake_predictive_state);
    const double predictive_wall =
        predictive_wall_shown ? state.brake_predictive_state.wall_start_percent : NO_WALL_PERCENT;
    specs.insert_or_assign(BRAKE_RESISTANCE_PREDICTIVE,
        make_trigger_output_spec(outputs.predictive_force, {.start = predictive_wall, .end = 100.0},
                                 outputs.predictive_pulse, now));
}

OutputEventPayload brake_event(int force, const TriggerPulseOutput& pulse, std::optional<double> wall_percent,
                               const WallClock& wall_clock)
{
    return trigger_brake(trigger_channel_params<TriggerBrakeParams>(force, pulse, wall_percent), wall_clock);
}

}  // namespace

// Each flag requires the stronger effects to be off. With all three enabled only predictive is
// set, with pressure and resistance only resistance, and pressure runs only when it is enabled
// alone.
BrakeEffectSelection select_brake_effect(bool pressure_enabled, bool resistance_enabled, bool predictive_enabled)
{
    return {
        .pressure = pressure_enabled && !resistance_enabled && !predictive_enabled,
        .resistance = resistance_enabled && !predictive_enabled,
        .predictive = predictive_enabled,
    };
}

void append_brake_payloads(const TriggerFrameContext& context, BrakeChannelState& state, TriggerFrameOutput& out)
{
    const BrakeEffectSelection selection = select_brake_effect(
        context.enabled(BRAKE_PRESSURE), context.enabled(BRAKE_RESISTANCE), context.enabled(BRAKE_RESISTANCE_PREDICTIVE));
    if (!selection.any()) {
        append_brake_release(state, context.wall_clock, out);
        return;
    }
    const BrakeOutputs outputs = run_brake_effects(context, selection, state);
    // Only one force is non-zero; the sum keeps the rule independent of which.
    const int force = std::clamp(outputs.pressure_force + outputs.resistance_force + outputs.predictive_force, 0, 255);
    const TriggerPulseOutput pulse = merge_pulse_outputs({outputs.resistance_pulse, outputs.predictive_pulse});
    // All three are written, not just the running one, so an effect that has lost its turn is
    // recorded with 0 and not with the force it sent earlier.
    state.brake_pressure.last_sent_force = outputs.pressure_force;
    state.brake_resistance.last_sent_force = outputs.resistance_force;
    state.brake_predictive.last_sent_force = outputs.predictive_force;
    update_brake_specs(context, state, outputs, out.specs);
    out.events.push_back(brake_event(force, pulse, brake_wall_percent(context, selection, state, outputs), context.wall_clock));
}

void append_brake_release(BrakeChannelState& state, const WallClock& wall_clock, TriggerFrameOutput& out)
{
    // Tested before the clears below, which reset these same states. A channel that is not live
    // sends nothing, so this can be called on each frame without an enabled effect.
    const bool live = force_state_is_live(state.brake_pressure) || force_state_is_live(state.brake_resistance)
        || force_state_is_live(state.brake_predictive);
    if (!live) {
        return;
    }
    clear_force_state(state.brake_pressure);
    clear_force_state(state.brake_resistance);
    clear_force_state(state.brake_predictive);
    // Back to -1 in both fields, so the next predictive run takes its target at once. Switching
    // from one effect to another does not pass through here and keeps the old wall.
    state.brake_predictive_state = {};
    state.brake_resistance_pulse = {};
    state.brake_predictive_pulse = {};
    remove_trigger_output_specs(out.specs, BRAKE_EFFECT_NAMES);
    out.events.push_back(trigger_brake({.force = 0.0}, wall_clock));
}

}  // namespace orv
