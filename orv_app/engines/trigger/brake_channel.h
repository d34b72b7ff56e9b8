#pragma once

#include "engines/trigger/brake_predictive.h"
#include "engines/trigger/trigger_force_rules.h"
#include "engines/trigger/trigger_frame_context.h"
#include "engines/trigger/trigger_pulse_output.h"

namespace orv {

// The L2 (brake) trigger's memory: one force state per brake effect, the
// pulses the two walls computed last, and the predictive wall.
struct BrakeChannelState {
    TriggerForceState brake_pressure;
    TriggerForceState brake_resistance;
    TriggerForceState brake_predictive;
    TriggerPulseOutput brake_resistance_pulse;
    TriggerPulseOutput brake_predictive_pulse;
    BrakePredictiveState brake_predictive_state;

    friend bool operator==(const BrakeChannelState&, const BrakeChannelState&) = default;
};

// Which brake effect drives L2. The three would fight over one trigger, so
// at most one runs: the predictive wall, else the fixed wall, else pressure.
struct BrakeEffectSelection {
    bool pressure = false;
    bool resistance = false;
    bool predictive = false;

    bool any() const { return pressure || resistance || predictive; }
    friend bool operator==(const BrakeEffectSelection&, const BrakeEffectSelection&) = default;
};

BrakeEffectSelection select_brake_effect(bool pressure_enabled, bool resistance_enabled, bool predictive_enabled);

// The L2 channel for one frame: one "TRIGGER_BRAKE" event while any brake
// effect is enabled (also at force 0), the release once none is, and the
// three brake entries of the debug spec map.
void append_brake_payloads(const TriggerFrameContext& context, BrakeChannelState& state, TriggerFrameOutput& out);

// When L2 may still be holding a force: clears the channel, drops its debug
// specs and sends one zero-force brake event. Otherwise nothing.
void append_brake_release(BrakeChannelState& state, const WallClock& wall_clock, TriggerFrameOutput& out);

}  // namespace orv
