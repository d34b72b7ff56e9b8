#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv {

inline constexpr double OUTPUT_SERVICE_DEVICE_LIST_TIMEOUT_SECONDS = 4.0;
inline constexpr const char* OUTPUT_SERVICE_LIST_DEVICES_OPTION = "--list-output-devices";

// What the output server said about the playback devices. `listed` is true
// when it ran and exited cleanly; `names` are then its output lines, deduped
// (possibly none). `details` says what happened: on success
// "Output-service listed {n} active playback device(s).", else why not.
// Threading: an immutable value; safe to share between threads.
struct OutputServiceDeviceListing {
    bool listed = false;
    std::vector<std::string> names;
    std::string details;
};

// Finds the output server under `search_root` (the package directory when
// absent), checks that the package may run and asks it for its playback
// devices, waiting at most OUTPUT_SERVICE_DEVICE_LIST_TIMEOUT_SECONDS.
// Threading: blocks the calling thread while the server runs.
OutputServiceDeviceListing list_output_service_devices(const std::optional<std::string>& search_root);

}  // namespace orv
