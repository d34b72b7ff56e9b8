#pragma once

#include <chrono>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ondrel {

// The active playback devices as the audio library sees them.
struct OutputDeviceListing {
    bool ok = false;
    std::vector<std::string> names;  // in the library's order, each name once
    std::string error;               // why the listing failed
    bool timed_out = false;          // the library did not answer in time
};

// False when the program was built without PortAudio.
bool output_device_listing_supported();

// Every device with at least one output channel, over every host API, each
// name once. An empty list is a success: a machine may have no sound card.
// Threading: blocks; call from one thread at a time.
OutputDeviceListing list_output_devices();

// list_output_devices on a detached helper thread; the future holds its
// listing. A helper that hangs in a broken driver stays behind, blocked.
std::future<OutputDeviceListing> list_output_devices_in_background();

// The failed listing of a library that did not answer within `budget`.
OutputDeviceListing timed_out_listing(std::chrono::milliseconds budget);

// list_output_devices on a helper thread, given up after `budget`: an audio
// library can hang on a broken driver, and the caller has a deadline to keep.
// After a time-out the helper thread is left behind, still blocked.
OutputDeviceListing list_output_devices_within(std::chrono::milliseconds budget);

// Whether `wanted` is among `names`, both trimmed, ignoring letter case.
bool device_is_listed(const std::vector<std::string>& names, std::string_view wanted);

}  // namespace orv::ondrel
