#pragma once

#include "common/game_mode.h"

#include <QByteArray>

#include <vector>

namespace orv::fuzz {

// The time between two datagrams of the canned drive: the games send at 60 Hz.
inline constexpr double CANNED_FRAME_SECONDS = 1.0 / 60.0;

// A short drive through every situation the effects react to (standing
// start, wheelspin, upshifts, rev limit, kerbs, hard braking with locking
// wheels and a downshift, a drift, a wall hit, a side scrape, breakable
// objects, race off) as the game's datagrams, each situation two frames
// long. Made once per game. The boundaries that change effect settings run
// it, so the settings meet frames where every effect is active.
const std::vector<QByteArray>& canned_drive_datagrams(GameMode game);

}  // namespace orv::fuzz
