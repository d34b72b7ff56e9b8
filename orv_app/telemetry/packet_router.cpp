/*
 * Turns a raw datagram into a telemetry frame plus a message, choosing the layout from the
 * selected game and the datagram's exact size. A size that fits the selected game goes through
 * parsed_result and parse_frame, which walk the layout's field table, read each wire value and
 * store it through a member pointer. Any other size goes through empty_result, which yields an
 * unparsed frame and a reason. No state is kept between datagrams, so the result depends only on
 * the arguments.
 */
#include "telemetry/packet_router.h"

#include "telemetry/little_endian.h"
#include "telemetry/telemetry_layout.h"

#include <type_traits>

namespace orv {

namespace {

namespace bytes = telemetry_bytes;

// A wire value before it is stored: integers and floats stay apart so that a
// field typed as a number keeps the kind the game sent.
using WireValue = std::variant<std::int64_t, float>;

// Reads one field at its table offset and gives nullopt when it does not fit in the datagram.
std::optional<WireValue> read_wire_value(QByteArrayView data, const WireField& field)
{
    const auto as_integer = [](auto value) -> std::optional<WireValue> {
        if (!value) {
            return std::nullopt;
        }
        // Widening to 64 bits keeps the full unsigned 32-bit range, so 4294967295 stays positive.
        return WireValue(static_cast<std::int64_t>(*value));
    };
    switch (field.kind) {
    case WireKind::INT32:
        return as_integer(bytes::_int(data, field.offset));
    case WireKind::UINT32:
        return as_integer(bytes::_uint(data, field.offset));
    case WireKind::UINT16:
        return as_integer(bytes::_ushort(data, field.offset));
    case WireKind::UINT8:
        return as_integer(bytes::_byte(data, field.offset));
    case WireKind::INT8:
        return as_integer(bytes::_sbyte(data, field.offset));
    case WireKind::FLOAT32:
    case WireKind::SPEED_MPS: {
        const auto value = bytes::_float(data, field.offset);
        if (!value) {
            return std::nullopt;
        }
        if (field.kind == WireKind::SPEED_MPS) {
            // Metres per second become km/h, so 10 turns into 36. The product is formed in double
            // and rounded to float once.
            return WireValue(static_cast<float>(static_cast<double>(*value) * 3.6));
        }
        return WireValue(*value);
    }
    }
    // Reached only if kind holds a value outside the cases above; the field then counts as absent.
    return std::nullopt;
}

// Lets a float member be fed from an integer wire field: a pedal byte of 255 is stored as 255.0.
float wire_value_as_float(const WireValue& value)
{
    return std::visit([](auto number) { return static_cast<float>(number); }, value);
}

// The target member's type, not the wire kind, picks the conversion, and the choice is made at
// compile time for each member pointer type. The layout table must pair bool and integer members
// with integer wire kinds, because std::get throws std::bad_variant_access when the value holds a
// float.
void store_wire_value(TelemetryFrame& frame, const WireField& field, const WireValue& value)
{
    std::visit(
        [&frame, &value](auto member) {
            using Stored = typename std::decay_t<decltype(frame.*member)>::value_type;
            if constexpr (std::is_same_v<Stored, bool>) {
                // Any nonzero integer counts as true, not just 1.
                frame.*member = std::get<std::int64_t>(value) != 0;
            } else if constexpr (std::is_same_v<Stored, std::int64_t>) {
                frame.*member = std::get<std::int64_t>(value);
            } else if constexpr (std::is_same_v<Stored, float>) {
                frame.*member = wire_value_as_float(value);
            } else {
                // Visiting keeps the alternative that was read, so an integer puddle depth stays
                // an integer and a float stays a float.
                frame.*member = std::visit([](auto number) { return TelemetryNumber(number); }, value);
            }
        },
        field.member);
}

// Expects the caller to have matched the layout to the datagram size; parsed is set to true
// without looking at how many fields were read.
TelemetryFrame parse_frame(GameMode game_mode, std::string_view parser_name, QByteArrayView datagram,
                           TelemetryPacketLayout layout, std::string_view source_note)
{
    TelemetryFrame frame;
    frame.game_mode = game_mode;
    frame.parser_name = std::string(parser_name);
    frame.packet_size = datagram.size();
    frame.parsed = true;
    for (const WireField& field : telemetry_wire_fields(layout)) {
        // A field that cannot be read is skipped and its member stays empty, rather than becoming
        // 0.
        if (const auto value = read_wire_value(datagram, field)) {
            store_wire_value(frame, field, *value);
        }
    }
    if (game_mode == GameMode::MOTORSPORT) {
        // The Motorsport layout has no smashable-object block.
        frame.smashable_vel_diff = 0.0F;
        // Both members are set to 0 rather than left empty, so consumers see a present value for
        // Motorsport.
        frame.smashable_mass = 0.0F;
    }
    frame.source_note = std::string(source_note);
    return frame;
}

// The source note goes into the frame and the details into the result, so the two texts can differ
// here; in empty_result they are the same.
TelemetryRouteResult parsed_result(GameMode game_mode, std::string_view parser_name, QByteArrayView datagram,
                                   TelemetryPacketLayout layout, std::string_view source_note,
                                   std::string_view details)
{
    TelemetryRouteResult result;
    result.game_mode = game_mode;
    result.parser_name = std::string(parser_name);
    result.packet_size = datagram.size();
    result.frame = parse_frame(game_mode, parser_name, datagram, layout, source_note);
    result.parsed = true;
    result.details = std::string(details);
    return result;
}

TelemetryRouteResult empty_result(GameMode game_mode, std::string_view parser_name, QByteArrayView datagram,
                                  std::string details)
{
    TelemetryRouteResult result;
    result.game_mode = game_mode;
    result.parser_name = std::string(parser_name);
    result.packet_size = datagram.size();
    // The frame must be built before details is moved below, since it copies its source note from
    // that string.
    result.frame = empty_telemetry_frame(game_mode, parser_name, datagram, details);
    result.parsed = false;
    result.details = std::move(details);
    return result;
}

}  // namespace

// Records the datagram's size but reads none of its bytes, so the telemetry fields remain empty
// rather than zero.
TelemetryFrame empty_telemetry_frame(GameMode game_mode, std::string_view parser_name, QByteArrayView datagram,
                                     std::string_view source_note)
{
    TelemetryFrame frame;
    frame.game_mode = game_mode;
    frame.parser_name = std::string(parser_name);
    frame.packet_size = datagram.size();
    frame.parsed = false;
    frame.source_note = std::string(source_note);
    return frame;
}

// Only the exact size is tested, never the content. The known Motorsport sizes are recognised just
// to give a more helpful message.
TelemetryRouteResult route_horizon_packet(QByteArrayView datagram)
{
    const GameMode mode = GameMode::HORIZON;
    const qsizetype size = datagram.size();
    if (size == FORZA_HORIZON_PACKET_SIZE) {
        return parsed_result(mode, HORIZON_PARSER_NAME, datagram, TelemetryPacketLayout::HORIZON_DASH,
                             "Horizon Dash core fields parsed.",
                             "Horizon parser selected. Core telemetry fields parsed.");
    }
    if (size == FORZA_MOTORSPORT_DASH_PACKET_SIZE || size == FORZA_MOTORSPORT_DASH_PADDED_PACKET_SIZE) {
        return empty_result(mode, HORIZON_PARSER_NAME, datagram,
                            "Motorsport Dash packet detected while Horizon is selected.");
    }
    if (size == FORZA_MOTORSPORT_SLED_PACKET_SIZE) {
        return empty_result(mode, HORIZON_PARSER_NAME, datagram,
                            "Motorsport Sled packet detected. Select Motorsport and use Dash format.");
    }
    // Catches every remaining size, including an empty datagram, which reports "got 0".
    return empty_result(mode, HORIZON_PARSER_NAME, datagram,
                        "Expected Horizon 324 bytes, got " + std::to_string(size) + ".");
}

TelemetryRouteResult route_motorsport_packet(QByteArrayView datagram)
{
    const GameMode mode = GameMode::MOTORSPORT;
    const qsizetype size = datagram.size();
    if (size == FORZA_MOTORSPORT_DASH_PACKET_SIZE || size == FORZA_MOTORSPORT_DASH_PADDED_PACKET_SIZE) {
        // Both sizes are accepted, but each needs its own field table: 331 bytes selects
        // MOTORSPORT_DASH and 332 the padded layout.
        const auto layout = size == FORZA_MOTORSPORT_DASH_PACKET_SIZE
                                ? TelemetryPacketLayout::MOTORSPORT_DASH
                                : TelemetryPacketLayout::MOTORSPORT_DASH_PADDED;
        return parsed_result(mode, MOTORSPORT_PARSER_NAME, datagram, layout,
                             "Motorsport Dash core fields parsed.",
                             "Motorsport parser selected. Core telemetry fields parsed.");
    }
    if (size == FORZA_HORIZON_PACKET_SIZE) {
        return empty_result(mode, MOTORSPORT_PARSER_NAME, datagram,
                            "Horizon-size packet received while Motorsport is selected.");
    }
    if (size == FORZA_MOTORSPORT_SLED_PACKET_SIZE) {
        return empty_result(mode, MOTORSPORT_PARSER_NAME, datagram,
                            "Motorsport Sled packet detected. Set Data Out Packet Format to Dash.");
    }
    return empty_result(mode, MOTORSPORT_PARSER_NAME, datagram,
                        "Expected Motorsport Dash 331 or 332 bytes, got " + std::to_string(size) + ".");
}

// The user's selected game decides the route, not the datagram: a 331-byte packet with Horizon
// selected is reported as a mismatch, not parsed as Motorsport.
TelemetryRouteResult route_telemetry_packet(GameMode game_mode, QByteArrayView datagram)
{
    if (game_mode == GameMode::MOTORSPORT) {
        return route_motorsport_packet(datagram);
    }
    return route_horizon_packet(datagram);
}

}  // namespace orv
