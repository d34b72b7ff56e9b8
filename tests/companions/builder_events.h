#pragma once

#include "common/clock.h"
#include "output/output_event_payload.h"

#include <string>
#include <vector>

namespace orv::ondrel::test {

// One event as the application builds it, labelled for failure messages.
struct BuiltEvent {
    std::string label;
    OutputEventPayload payload;
};

// Every event builder of the application, with its defaults and with the
// variations that change the key list or the kind of a value (optional start
// and end, text or number sides and modes, detail maps), plus the three events
// the trigger engine builds with the generic trigger builder.
std::vector<BuiltEvent> every_builder_event(const WallClock& clock);

}  // namespace orv::ondrel::test
