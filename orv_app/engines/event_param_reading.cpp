/*
 * Finds a parameter by key in an event's list and parses its text on each call; absent keys and
 * unreadable text both become nothing, which the last reader turns into its fallback.
 */
#include "engines/event_param_reading.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace orv {

namespace {

std::optional<double> parse_finite_decimal(std::string_view text)
{
    double parsed = 0.0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    // The stop check rejects trailing text: "12.5x" stops at the x and yields nothing, while "inf"
    // parses but fails the finite check.
    if (error != std::errc() || stop != end || !std::isfinite(parsed)) {
        return std::nullopt;
    }
    return parsed;
}

// The first match wins if a key repeats; the pointer is good only while the event's params stay
// unchanged.
const std::string* param_text(const OutputEventPayload& event, std::string_view key)
{
    for (const auto& [param_key, text] : event.params) {
        if (param_key == key) {
            return &text;
        }
    }
    return nullptr;
}

}  // namespace

bool has_event_param(const OutputEventPayload& event, std::string_view key)
{
    return param_text(event, key) != nullptr;
}

std::optional<double> event_param_number(const OutputEventPayload& event, std::string_view key)
{
    const std::string* text = param_text(event, key);
    return text != nullptr ? parse_finite_decimal(*text) : std::nullopt;
}

double event_param_number_or(const OutputEventPayload& event, std::string_view key, double fallback)
{
    return event_param_number(event, key).value_or(fallback);
}

}  // namespace orv
