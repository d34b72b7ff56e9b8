#pragma once

#include "engines/trigger/trigger_frame_context.h"

namespace orv {

// The one-shot trigger effects of a frame, derived from the haptic engine's
// source payloads rather than from the telemetry: gear shift kicks,
// collision kicks, impact ticks and the kerb wave, in the payloads' order.
// Runs after the R2 channel.
void append_transient_payloads(const TriggerFrameContext& context, bool& kerb_wave_active, TriggerFrameOutput& out);

}  // namespace orv
