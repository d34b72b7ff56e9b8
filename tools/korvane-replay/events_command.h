#pragma once

#include "korvane-replay/replay_io.h"

#include <span>
#include <string>

namespace orv {

// `events --game horizon|motorsport [--preset NAME] [--settings FILE] FILE`:
// feeds every UDP datagram of the capture to the engine bridge, in dry run and
// with both clocks set from the capture's time stamps, and prints each staged
// output event as one JSON line {"t", "channel", "message"}, in staging order.
// The effect settings come from the built-in presets (`--preset` selects a
// slot) or from a settings file. Lines already printed stay printed when the
// capture turns out to be cut short; the error then follows on the error
// stream.
int run_events_command(std::span<const std::string> arguments, ReplayIo io);

}  // namespace orv
