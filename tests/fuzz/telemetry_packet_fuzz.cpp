// The telemetry datagram, as the receiver hands it to the window: routed for
// each game, then (cut into datagrams of the game's size when it is longer
// than one) through the engines and the HUD readings, Horizon first, then
// Motorsport in the same session, as when the player switches games.
#include "fuzz_engine_drive.h"
#include "fuzz_finding.h"
#include "telemetry/packet_router.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

using orv::GameMode;

void check_route(GameMode game, QByteArrayView datagram)
{
    const orv::TelemetryRouteResult route = orv::route_telemetry_packet(game, datagram);
    orv::fuzz::expect(route.game_mode == game && route.frame.game_mode == game, "the route names another game");
    orv::fuzz::expect(route.parsed == route.frame.parsed, "the route and its frame disagree about parsing");
    orv::fuzz::expect(route.packet_size == datagram.size() && route.frame.packet_size == datagram.size(),
                      "the route reports another size");
}

// Several datagrams of the game's size in one input give the engines motion
// to react to; an input of at most one datagram is fed whole, so every size
// reaches the router.
void drive(orv::fuzz::EngineDrive& engines, GameMode game, QByteArrayView input)
{
    engines.state().set_game_mode(game);
    const qsizetype datagram_size =
        game == GameMode::MOTORSPORT ? orv::FORZA_MOTORSPORT_DASH_PACKET_SIZE : orv::FORZA_HORIZON_PACKET_SIZE;
    if (input.size() <= orv::FORZA_MOTORSPORT_DASH_PADDED_PACKET_SIZE) {
        engines.feed(input);
        return;
    }
    for (qsizetype at = 0; at < input.size(); at += datagram_size) {
        engines.feed(input.sliced(at, std::min(datagram_size, input.size() - at)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    orv::fuzz::EngineDrive engines;
    for (const GameMode game : std::array{GameMode::HORIZON, GameMode::MOTORSPORT}) {
        check_route(game, input);
        drive(engines, game, input);
    }
    return 0;
}
