#pragma once

#include "output/device_scan_result.h"
#include "output/portaudio_library.h"
#include "output/system_audio_listing.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The sources a scan asks after the output server: the optional audio-device
// library and the operating system's own listing. Tests replace them.
struct DeviceScanSources {
    std::function<AudioDeviceQuery()> query_audio_library;
    std::function<SystemAudioListing()> list_system_devices;
};

// PortAudio and the platform's listing.
DeviceScanSources default_device_scan_sources();

// Finds the DualSense's playback endpoint: the output server's listing (under
// `search_root`, the package directory when absent) is final when the server
// ran; otherwise the audio-device library; every failure keeps the saved
// `fallback_names`.
// Threading: runs child programs synchronously on the calling thread (up to
// 4 s for the server).
DeviceScanResult scan_dualsense_audio_candidates(const std::vector<std::string>& fallback_names,
                                                 const std::optional<std::string>& search_root = std::nullopt);
DeviceScanResult scan_dualsense_audio_candidates(const std::vector<std::string>& fallback_names,
                                                 const std::optional<std::string>& search_root,
                                                 const DeviceScanSources& sources);

// Lists every active playback device: the output server, else the audio-device
// library, else the operating system's listing; a result with names also keeps
// the saved `fallback_names`, ahead of the found ones.
// Threading: runs child programs synchronously on the calling thread (up to
// 4 s for the server and 6 s for the system listing).
DeviceScanResult scan_audio_output_devices(const std::vector<std::string>& fallback_names,
                                           const std::optional<std::string>& search_root = std::nullopt);
DeviceScanResult scan_audio_output_devices(const std::vector<std::string>& fallback_names,
                                           const std::optional<std::string>& search_root,
                                           const DeviceScanSources& sources);

// Puts the deduped `fallback_names` ahead of the result's names; when that
// changes the list, notes " Included {x} saved fallback device(s)." with {x}
// the number of names added.
DeviceScanResult merge_with_fallback(DeviceScanResult result, const std::vector<std::string>& fallback_names);

}  // namespace orv
