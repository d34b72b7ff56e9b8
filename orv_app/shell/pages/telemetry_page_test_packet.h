#pragma once

#include "common/game_mode.h"

#include <QByteArray>

#include <cstdint>

namespace orv {

// The developer's test datagram: what the game would send at frame `tick` of
// a steady drive (60 frames a second) that speeds up and slows down through
// the gears while weaving left and right, so consecutive ticks differ in every
// live value. Motorsport's dash layout for MOTORSPORT, Horizon's otherwise.
QByteArray test_telemetry_datagram(GameMode game, std::int64_t tick);

}  // namespace orv
