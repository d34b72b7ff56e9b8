/*
 * Turns output events into plain values that assertions can compare. Names and keys must match
 * exactly, numbers are decoded from the parameter text, and the events and names handed back are
 * copies that outlive the span they came from.
 */
#include "engines/event_lookup.h"

#include "output/wire_text_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace orv::test {

std::vector<OutputEventPayload> events_named(std::span<const OutputEventPayload> events, std::string_view name)
{
    std::vector<OutputEventPayload> named;
    std::copy_if(events.begin(), events.end(), std::back_inserter(named),
                 [name](const OutputEventPayload& event) { return event.name == name; });
    return named;
}

std::vector<std::string> event_names(std::span<const OutputEventPayload> events)
{
    std::vector<std::string> names;
    names.reserve(events.size());
    for (const OutputEventPayload& event : events) {
        names.push_back(event.name);
    }
    return names;
}

double param_number(const OutputEventPayload& event, std::string_view key)
{
    const auto param = std::find_if(event.params.begin(), event.params.end(),
                                    [key](const auto& entry) { return entry.first == key; });
    if (param == event.params.end()) {
        // ADD_FAILURE marks the test as failed and carries on; a fatal ASSERT cannot be used here
        // because the function returns a value.
        ADD_FAILURE() << event.name << " has no parameter " << key << ": " << event.to_message();
        return std::numeric_limits<double>::quiet_NaN();
    }
    const std::string& text = param->second;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: from_chars succeeds on a numeric prefix, so "12ab" gives 12 without
    // an error and only the stop position shows the leftover text.
    if (error != std::errc() || stop != text.data() + text.size()) {
        ADD_FAILURE() << event.name << "." << key << " is not a number: " << text;
        return std::numeric_limits<double>::quiet_NaN();
    }
    return value;
}

bool any_non_finite_text(std::span<const OutputEventPayload> events)
{
    return std::any_of(events.begin(), events.end(),
                       [](const OutputEventPayload& event) { return has_non_finite_text(event.to_message()); });
}

}  // namespace orv::test
