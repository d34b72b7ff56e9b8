#pragma once

#include "engines/trigger/trigger_frame_context.h"
#include "engines/trigger/trigger_pulse_output.h"

#include <cstdint>
#include <optional>

namespace orv {

// "Acceleration G Punch" on R2: the launch and upshift punch it is tracking.
struct AccelGPunchTriggerState {
    bool launch_active = false;
    std::int64_t launch_gear = 0;
    bool shift_active = false;
    std::int64_t shift_gear = 0;
    double shift_start_ratio = 0.0;  // -1: the start ratio is still to be taken
    double shift_ready_at = 0.0;  // monotonic seconds
    double shift_boost_until = 0.0;  // monotonic seconds
    std::optional<std::int64_t> previous_gear;
    double previous_rpm = 0.0;
    double last_pulse_level = 0.0;  // 0..1, read by the pulse output

    friend bool operator==(const AccelGPunchTriggerState&, const AccelGPunchTriggerState&) = default;
};

// The punch's target force (0..255) before gain and smoothing; tracks
// upshifts and sets the state's `last_pulse_level`.
int accel_g_punch_target_force(
    const TriggerFrameContext& context, const DetailsMap* details, AccelGPunchTriggerState& state);

// The punch's pulse (before gain) for a pulse level 0..1.
TriggerPulseOutput accel_g_punch_pulse_output(const DetailsMap* details, double last_pulse_level);

}  // namespace orv
