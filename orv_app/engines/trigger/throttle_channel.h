#pragma once

#include "engines/trigger/accel_g_punch_trigger.h"
#include "engines/trigger/shift_down_howl.h"
#include "engines/trigger/throttle_traction.h"
#include "engines/trigger/trigger_force_rules.h"
#include "engines/trigger/trigger_frame_context.h"
#include "engines/trigger/trigger_pulse_output.h"

namespace orv {

// The R2 (throttle) trigger's memory: the throttle effects and the three
// contributors the channel combines with them.
struct ThrottleChannelState {
    TriggerForceState throttle_pressure;
    TriggerForceState throttle_traction;
    ThrottleTractionState throttle_traction_state;
    TriggerForceState accel_g_punch;
    TriggerForceState rpm_rev_limit;
    AccelGPunchTriggerState accel_g_punch_state;
    ShiftDownHowlState shift_down_howl;

    friend bool operator==(const ThrottleChannelState&, const ThrottleChannelState&) = default;
};

// The R2 channel for one frame: its "TRIGGER_THROTTLE" event and its entries
// of the debug spec map. Runs after the L2 channel. The five R2 effects add
// up on the one trigger: their forces are summed, their pulses merged. One
// event goes out every frame while any of them is enabled (also at force 0),
// the release once none is.
void append_throttle_payloads(const TriggerFrameContext& context, ThrottleChannelState& state, TriggerFrameOutput& out);

// When R2 may still be holding a force or a howl: clears the channel, drops
// its debug specs and sends one zero-force throttle event. Otherwise nothing.
void append_throttle_release(ThrottleChannelState& state, const WallClock& wall_clock, TriggerFrameOutput& out);

}  // namespace orv
