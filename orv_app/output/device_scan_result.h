#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Where the names of a device scan came from.
inline constexpr std::string_view DEVICE_SCAN_SOURCE_OUTPUT_SERVICE = "output-service";
inline constexpr std::string_view DEVICE_SCAN_SOURCE_PORTAUDIO = "PortAudio";
inline constexpr std::string_view DEVICE_SCAN_SOURCE_WINDOWS = "windows";
inline constexpr std::string_view DEVICE_SCAN_SOURCE_FALLBACK = "fallback";

// The outcome of a device scan: the names offered to the user, the source
// that gave them and a text that explains what each source did.
// Threading: an immutable value; safe to share between threads.
struct DeviceScanResult {
    std::vector<std::string> candidates;
    std::string source;
    std::string details;

    friend bool operator==(const DeviceScanResult&, const DeviceScanResult&) = default;
};

}  // namespace orv
