#pragma once

#include "common/game_mode.h"
#include "telemetry/telemetry_frame.h"

#include <QByteArrayView>

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

inline constexpr std::int64_t FORZA_HORIZON_PACKET_SIZE = 324;
inline constexpr std::int64_t FORZA_MOTORSPORT_SLED_PACKET_SIZE = 232;
inline constexpr std::int64_t FORZA_MOTORSPORT_DASH_PACKET_SIZE = 331;
inline constexpr std::int64_t FORZA_MOTORSPORT_DASH_PADDED_PACKET_SIZE = 332;

inline constexpr std::string_view HORIZON_PARSER_NAME = "Forza Horizon Dash";
inline constexpr std::string_view MOTORSPORT_PARSER_NAME = "Forza Motorsport Dash";

struct TelemetryRouteResult {
    GameMode game_mode = GameMode::HORIZON;
    std::string parser_name;
    std::int64_t packet_size = 0;
    TelemetryFrame frame;
    bool parsed = false;   // equals frame.parsed
    std::string details;   // the explanation shown to the user
};

// Pure functions: they never throw and never read outside the datagram.
// Motorsport layout when `game_mode` is MOTORSPORT, Horizon otherwise.
TelemetryRouteResult route_telemetry_packet(GameMode game_mode, QByteArrayView datagram);
TelemetryRouteResult route_horizon_packet(QByteArrayView datagram);
TelemetryRouteResult route_motorsport_packet(QByteArrayView datagram);

// A frame flagged as not parsed: only the game, parser name, size and note set.
TelemetryFrame empty_telemetry_frame(GameMode game_mode, std::string_view parser_name,
                                     QByteArrayView datagram, std::string_view source_note);

}  // namespace orv
