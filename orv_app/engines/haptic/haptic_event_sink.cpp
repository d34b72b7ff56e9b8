#include "engines/haptic/haptic_event_sink.h"

#include <utility>

namespace orv {

void HapticEventSink::emit(OutputEventPayload event)
{
    events_.push_back(std::move(event));
}

void HapticEventSink::record_source(OutputEventPayload event, bool audible)
{
    if (audible) {
        // Both sequences own their copy: the trigger engine reads one while
        // the output runtime sends the other.
        source_payloads_.push_back(event);
        events_.push_back(std::move(event));
        return;
    }
    source_payloads_.push_back(std::move(event));
}

}  // namespace orv
