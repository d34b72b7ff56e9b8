#pragma once

#include <chrono>
#include <ostream>

namespace orv::ondrel {

// The whole listing, start to finish, stays inside the launcher's 4 s limit.
inline constexpr std::chrono::milliseconds DEVICE_LISTING_BUDGET{3500};

// Threading: runs on the main thread; may leave a blocked helper thread behind
// (see list_output_devices_within), which is why it may end the process itself.
// --list-output-devices: the active playback devices on `out`, one per line,
// exit code 0 (also for an empty list); on failure the reason on `err` and
// exit code 1. When the audio library hangs, the program ends at once with
// code 1 rather than wait for it.
int run_device_listing(std::ostream& out, std::ostream& err);

}  // namespace orv::ondrel
