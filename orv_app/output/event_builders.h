#pragma once

#include "common/clock.h"
#include "output/event_value_format.h"
#include "output/output_event_payload.h"

#include <initializer_list>
#include <span>
#include <string_view>

namespace orv {

// One raw parameter of an event, before formatting. Braced as
// {"key", value}; a string literal value is a text.
struct EventParam {
    std::string_view key;
    EventValue value;
};

// The event `name` with every parameter formatted by its kind, in the order
// given. Every builder goes through here so the wire text has one source.
OutputEventPayload event(std::string_view name, std::initializer_list<EventParam> params);
OutputEventPayload event(std::string_view name, std::span<const EventParam> params);

// As `event`, with `ts` (wall-clock milliseconds since the Unix epoch) as the
// first parameter, so every trigger command carries the moment it was made.
OutputEventPayload trigger_event(
    std::string_view name, std::initializer_list<EventParam> params, const WallClock& clock);
// For events whose parameter list depends on the call (optional keys).
OutputEventPayload trigger_event(std::string_view name, std::span<const EventParam> params, const WallClock& clock);

}  // namespace orv
