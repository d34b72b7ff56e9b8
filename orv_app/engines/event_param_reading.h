#pragma once

#include "output/output_event_payload.h"

#include <optional>
#include <string_view>

namespace orv {

// Reading back the values of an event already built. The engines do this for
// the debug specs and for the source payloads one engine hands to the other,
// which arrive as formatted events rather than raw numbers.

// Whether `event` carries the parameter `key` at all.
bool has_event_param(const OutputEventPayload& event, std::string_view key);

// The parameter `key` of `event` as a decimal: nothing when the event has no
// such key or its text is not a finite number.
std::optional<double> event_param_number(const OutputEventPayload& event, std::string_view key);

// As event_param_number, with `fallback` in place of nothing.
double event_param_number_or(const OutputEventPayload& event, std::string_view key, double fallback);

}  // namespace orv
