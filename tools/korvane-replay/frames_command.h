#pragma once

#include "korvane-replay/replay_io.h"

#include <span>
#include <string>

namespace orv {

// `frames --game horizon|motorsport FILE`: routes every UDP datagram of the
// capture as the application would and prints one JSON line per datagram.
// Lines already printed stay printed when the capture turns out to be cut
// short; the error then follows on the error stream.
int run_frames_command(std::span<const std::string> arguments, ReplayIo io);

}  // namespace orv
