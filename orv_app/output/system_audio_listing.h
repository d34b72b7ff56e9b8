#pragma once

#include "common/child_process.h"
#include "output/device_scan_command.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

inline constexpr double SYSTEM_AUDIO_LISTING_TIMEOUT_SECONDS = 6.0;

// The active playback devices as the operating system lists them: on Windows
// the registered audio render endpoints and the working sound devices, through
// PowerShell; elsewhere the sound server's sinks (PulseAudio or PipeWire,
// through pactl). `listed` is false after any error; `details` explains both
// outcomes.
// Threading: an immutable value; safe to share between threads.
struct SystemAudioListing {
    bool listed = false;
    std::vector<std::string> names;
    std::string details;
};

// The PowerShell program of Windows: powershell.exe under the system root's
// System32\WindowsPowerShell\v1.0 folder ("C:\WINDOWS" when `system_root` is
// absent or empty), or plain "powershell" when `file_exists` says that file is
// missing.
std::string windows_powershell_program(const std::optional<std::string>& system_root,
                                       bool (*file_exists)(const std::string& path));

// The PowerShell script that prints one playback device name per line.
std::string_view windows_audio_listing_script();

// The command for this platform: PowerShell with "-NoProfile",
// "-ExecutionPolicy", "Bypass", "-Command" and the script on Windows;
// "pactl list short sinks" elsewhere.
ChildProcessLaunch system_audio_listing_command();

// The device names in a listing's output: every line on Windows; elsewhere
// the second column (the sink name) of "pactl list short sinks".
std::vector<std::string> parse_system_audio_listing(std::string_view output);

// Turns a listing run into its result, with the deduped names.
SystemAudioListing system_audio_listing_from_run(const DeviceListingRun& run);

// Runs the platform's listing for at most SYSTEM_AUDIO_LISTING_TIMEOUT_SECONDS.
// Threading: blocks the calling thread while the listing runs.
SystemAudioListing list_system_audio_devices();
SystemAudioListing list_system_audio_devices(const ChildProcessLaunch& command);

}  // namespace orv
