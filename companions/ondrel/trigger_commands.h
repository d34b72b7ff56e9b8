#pragma once

#include "ondrel/event_datagram_reader.h"
#include "ondrel/trigger_model.h"

#include <string_view>

namespace orv::ondrel {

// How long one kerb-buzz event keeps its trigger buzzing: a little longer than
// the gap between two telemetry frames, so a steady stream of events buzzes
// without a break and the buzz stops soon after the stream does.
inline constexpr double KERB_BUZZ_HOLD_SECONDS = 0.18;

// The triggers a kick's `side` names: "left", "l" or "-1" the left one,
// "right", "r" or "1" the right one (trimmed, any case), anything else both.
struct TriggerSides {
    bool left = false;
    bool right = false;
};
TriggerSides trigger_sides_from(std::string_view side);

// Applies one valid trigger event (`TRIGGER_*`) to the triggers at monotonic
// time `now`. Returns false, changing nothing, for any other event.
// Threading: a pure function of its arguments.
bool apply_trigger_event(const EventReading& reading, TriggerModel& triggers, double now);

}  // namespace orv::ondrel
