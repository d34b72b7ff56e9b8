/*
 * Looks up an event's parameters by key and converts them to the type the caller wants. A lookup
 * tries the received text, then the default in the event's spec, then the caller's fallback, and
 * the numeric readers build on one another, so they share that order.
 */
#include "ondrel/event_fields.h"

#include "common/numeric.h"
#include "ondrel/event_number.h"

#include <algorithm>

namespace orv::ondrel {

const std::string* EventFields::received(std::string_view key) const
{
    // A linear search that returns the first match; the pointer is into the reading and lives as
    // long as it does.
    for (const auto& [param_key, value] : reading_.params) {
        if (param_key == key) {
            return &value;
        }
    }
    return nullptr;
}

const std::string* EventFields::value_or_default(std::string_view key) const
{
    if (const std::string* value = received(key)) {
        return value;
    }
    if (reading_.spec == nullptr) {
        return nullptr;
    }
    const EventParamSpec* param = reading_.spec->find(key);
    return param != nullptr && param->default_text ? &*param->default_text : nullptr;
}

// True only for a key the event sent, even when a default exists.
bool EventFields::has(std::string_view key) const
{
    return received(key) != nullptr;
}

double EventFields::number(std::string_view key, double fallback) const
{
    const std::string* value = value_or_default(key);
    if (value == nullptr) {
        return fallback;
    }
    // Text that does not parse, including a default, also yields the fallback.
    return parse_event_number(*value).value_or(fallback);
}

double EventFields::number_in(std::string_view key, double fallback, double lo, double hi) const
{
    return std::clamp(number(key, fallback), lo, hi);
}

int EventFields::integer_in(std::string_view key, double fallback, int lo, int hi) const
{
    // Clamp before converting so huge values cannot overflow an int.
    const double limited = std::clamp(round_half_even(number(key, fallback)), static_cast<double>(lo), static_cast<double>(hi));
    return static_cast<int>(limited);
}

std::string EventFields::text(std::string_view key, std::string_view fallback) const
{
    const std::string* value = value_or_default(key);
    return value != nullptr ? *value : std::string(fallback);
}

}  // namespace orv::ondrel
