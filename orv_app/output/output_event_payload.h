#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orv {

// The output server's event port: every event is sent there.
inline constexpr std::uint16_t HAPTIC_EVENT_PORT = 18801;
// The port on which the output server reports the controller's status.
inline constexpr std::uint16_t TRIGGER_STATUS_PORT = 18802;

// One event for the output server: an upper-case name and its parameters in
// the order the builder gave them, with every value already formatted.
struct OutputEventPayload {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;

    // The wire form: the bare name, or the name followed by "|key=value" for
    // each parameter in order. No terminator, no escaping (the formatting of
    // text values already removed '|' and '=').
    std::string to_message() const;

    friend bool operator==(const OutputEventPayload&, const OutputEventPayload&) = default;
};

}  // namespace orv
