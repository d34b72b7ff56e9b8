#pragma once

#include "common/ordered_map.h"

#include <QByteArrayView>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orv {

inline constexpr std::string_view DUALSENSE_INPUT_EVENT_STATUS = "status";
inline constexpr std::string_view DUALSENSE_INPUT_EVENT_ERROR = "error";
inline constexpr std::string_view DUALSENSE_INPUT_EVENT_INPUT = "input";

// The first part of every controller status datagram.
inline constexpr std::string_view DUALSENSE_INPUT_PREFIX = "DUALSENSE_INPUT";

// A field's value: a number when the text parses as a finite one, else the text.
using DualSenseInputValue = std::variant<double, std::string>;
// Field name to value, in the order the fields first appeared.
using DualSenseInputValues = OrderedMap<DualSenseInputValue>;

// One entry of the input receiver's queue: an "input" event with the fields of
// one status datagram, or a "status" / "error" notice with its message.
// Threading: an immutable value; made on the receiving thread, read on the
// owner's.
struct DualSenseInputEvent {
    std::string kind;
    DualSenseInputValues values;   // only for "input"
    std::string message;           // only for "status" and "error"
    double received_at = 0.0;      // monotonic seconds when the event was made

    friend bool operator==(const DualSenseInputEvent&, const DualSenseInputEvent&) = default;
};

// The fields of a controller status datagram: bytes outside ASCII dropped,
// trimmed, split at "|"; the first part must be "DUALSENSE_INPUT". Each further
// part is split at its first "="; key and value are trimmed, parts without "="
// or with an empty key are skipped, and a repeated key keeps its last value.
// Nothing for another datagram or one without fields.
// Threading: safe on any thread.
std::optional<DualSenseInputValues> parse_dualsense_input_datagram(QByteArrayView datagram);

}  // namespace orv
