#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::ondrel {

// Reading the numbers of an event's wire text. Only plain decimals count: the
// whole text must be read, surrounding blanks are not skipped, and non-finite
// values ("inf", "nan") are refused so nothing non-finite reaches the model.
// Threading: pure functions.

// A finite decimal such as "12", "-0", "0.3333" or "1e3".
std::optional<double> parse_event_number(std::string_view text);

// Whole milliseconds such as "1700000000123".
std::optional<std::int64_t> parse_event_integer(std::string_view text);

}  // namespace orv::ondrel
