/*
 * Joins an event's name and its formatted parameters into one message string, adding up the length
 * first to spare the appends from reallocating.
 */
#include "output/output_event_payload.h"

namespace orv {

std::string OutputEventPayload::to_message() const
{
    std::size_t length = name.size();
    for (const auto& [key, value] : params) {
        // The 2 covers '|' and '='.
        length += key.size() + value.size() + 2;
    }
    std::string message;
    message.reserve(length);
    message += name;
    for (const auto& [key, value] : params) {
        message += '|';
        message += key;
        message += '=';
        message += value;
    }
    return message;
}

}  // namespace orv
