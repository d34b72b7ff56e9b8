#pragma once

#include "ondrel/event_datagram_reader.h"

#include <string>
#include <string_view>

namespace orv::ondrel {

// Typed access to the parameters of a valid event. A key the event left out
// reads as the builder's default; a key without one (an optional start, say)
// reads as the fallback the caller gives. Threading: borrows the reading; use
// it on the reading's thread while the reading lives.
class EventFields {
public:
    explicit EventFields(const EventReading& reading) : reading_(reading) {}

    bool has(std::string_view key) const;
    double number(std::string_view key, double fallback) const;
    // The number limited to lo..hi.
    double number_in(std::string_view key, double fallback, double lo, double hi) const;
    // The number rounded (halves to even) and limited to lo..hi.
    int integer_in(std::string_view key, double fallback, int lo, int hi) const;
    std::string text(std::string_view key, std::string_view fallback) const;

private:
    const std::string* received(std::string_view key) const;
    const std::string* value_or_default(std::string_view key) const;

    const EventReading& reading_;
};

}  // namespace orv::ondrel
