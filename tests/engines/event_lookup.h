#pragma once

#include "output/output_event_payload.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::test {

// Reading events back in tests, independently of the engines' own parsing.

// Event numbers travel with four decimals. A value read back is within half
// the last decimal of the engine's, with a little room for the float sums.
inline constexpr double WIRE_ROUNDING_TOLERANCE = 6e-5;
// A whole step of the last decimal.
inline constexpr double WIRE_TOLERANCE = 1e-4;

// The events called `name`, in order.
std::vector<OutputEventPayload> events_named(std::span<const OutputEventPayload> events, std::string_view name);

// The names of the events, in order: compact to compare whole frames.
std::vector<std::string> event_names(std::span<const OutputEventPayload> events);

// The parameter `key` as a number. A missing key or a text that is not a
// number fails the current test and gives NaN, so the comparison fails too.
double param_number(const OutputEventPayload& event, std::string_view key);

// True when any event's wire text spells "nan" or "inf".
bool any_non_finite_text(std::span<const OutputEventPayload> events);

}  // namespace orv::test
