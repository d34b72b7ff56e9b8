#pragma once

#include "engines/trigger/trigger_frame_context.h"
#include "engines/trigger/trigger_pulse_output.h"

#include <cstdint>
#include <optional>

namespace orv {

// "Shift Down Howl": the kick and fading vibration after a downshift.
// `started_at` 0 means idle.
struct ShiftDownHowlState {
    double started_at = 0.0;  // monotonic seconds
    double kick_until = 0.0;
    double howl_until = 0.0;
    int start_zone = 3;  // 0..9
    std::optional<std::int64_t> previous_gear;
    TriggerPulseOutput last_output;  // set by the R2 channel each frame

    friend bool operator==(const ShiftDownHowlState&, const ShiftDownHowlState&) = default;
};

// Watches the gear and starts (or restarts) a howl at each downshift.
void track_shift_down_howl(const TriggerFrameContext& context, const DetailsMap* details, ShiftDownHowlState& state);

// The howl's pulse (before gain) at `now_seconds`; returns the state to idle
// once the howl is over.
TriggerPulseOutput shift_down_howl_output(double now_seconds, const DetailsMap* details, ShiftDownHowlState& state);

}  // namespace orv
