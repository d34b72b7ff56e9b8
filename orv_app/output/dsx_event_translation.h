#pragma once

#include "output/dsx_trigger_board.h"
#include "output/output_event_payload.h"

namespace orv {

// Applies one output event to the DSX trigger board at `now_seconds`
// (monotonic): the brake and throttle set the base states, kicks, ticks and
// the kerb buzz lay overlays. Returns whether the event is one DSX handles,
// true even when it changed nothing (a kick of strength 0). The name is
// compared trimmed and in upper case.
bool apply_dsx_event(const OutputEventPayload& payload, DsxTriggerBoard& board, double now_seconds);

// The base state a brake or throttle event asks for: vibration, pulse,
// resistance or free, the first whose fields are set.
DsxTriggerState dsx_continuous_state(const OutputEventPayload& payload);

}  // namespace orv
