/*
 * Turns a routed datagram into nested JSON text: the frame's object is built first and then
 * embedded unquoted as the value of "frame". The telemetry fields come from the descriptor table
 * rather than from code here, so their names and order follow that table. Overloads of json_value
 * pick the text form from each field's type.
 */
#include "korvane-replay/frame_json.h"

#include "korvane-replay/json_text.h"

#include <variant>

namespace orv {

namespace {

std::string json_value(bool value)
{
    return json_bool(value);
}

std::string json_value(std::int64_t value)
{
    return json_integer(value);
}

std::string json_value(float value)
{
    return json_float(value);
}

// Horizon's puddle depth is an integer, Motorsport's a float: print whichever it is.
std::string json_value(const TelemetryNumber& value)
{
    return std::visit([](auto number) { return json_value(number); }, value);
}

// For built-in types such as float, argument-dependent lookup finds nothing, so their json_value
// overloads must stay declared above this template.
template <typename Value>
std::string json_optional(const std::optional<Value>& value)
{
    return value ? json_value(*value) : std::string("null");
}

}  // namespace

std::string telemetry_frame_json(const TelemetryFrame& frame)
{
    JsonObjectText object;
    object.add("game_mode", json_string(game_mode_value(frame.game_mode)))
        .add("parser_name", json_string(frame.parser_name))
        .add("packet_size", json_integer(frame.packet_size))
        .add("parsed", json_bool(frame.parsed));
    for (const TelemetryFieldDescriptor& field : telemetry_frame_fields()) {
        // The descriptor's member is a variant of pointers to members; the visit settles the
        // field's type, and with it the overload that prints it.
        object.add(field.name, std::visit([&frame](auto member) { return json_optional(frame.*member); }, field.member));
    }
    object.add("source_note", json_string(frame.source_note));
    return object.finish();
}

std::string routed_datagram_json(double seconds_since_first, const TelemetryRouteResult& route)
{
    return JsonObjectText()
        .add("t", json_double(seconds_since_first))
        .add("size", json_integer(route.packet_size))
        .add("parsed", json_bool(route.parsed))
        .add("details", json_string(route.details))
        .add("frame", telemetry_frame_json(route.frame))
        .finish();
}

}  // namespace orv
