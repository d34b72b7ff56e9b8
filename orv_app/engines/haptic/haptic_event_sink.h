#pragma once

#include "output/output_event_payload.h"

#include <vector>

namespace orv {

// Where the haptic effects put what they compute in one frame: the events the
// engine returns, and the source payloads the trigger engine derives its
// transient effects from. Appends to the engine's own vectors, which keep
// their capacity from frame to frame.
class HapticEventSink {
public:
    HapticEventSink(std::vector<OutputEventPayload>& events, std::vector<OutputEventPayload>& source_payloads)
        : events_(events), source_payloads_(source_payloads)
    {
    }

    // An event for the output server (not a source payload).
    void emit(OutputEventPayload event);

    // An event the trigger engine must see whether or not the haptic effect
    // is audible; it is also returned when `audible`.
    void record_source(OutputEventPayload event, bool audible);

private:
    std::vector<OutputEventPayload>& events_;
    std::vector<OutputEventPayload>& source_payloads_;
};

}  // namespace orv
