#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ondrel {

// What the application's settings handoff file holds. Threading: plain values
// and functions without shared state. A key that is missing or
// has the wrong type stays absent.
struct HandoffSettings {
    std::optional<std::string> haptic_audio_device;
    std::optional<int> dsx_audio_volume_percent;  // 0..100
    std::optional<bool> dsx_audio_export_enabled;
    std::optional<std::string> dsx_audio_device;
    std::optional<bool> dsx_udp_enabled;
};

enum class HandoffFileState {
    Missing,    // no file: defaults
    Read,       // read; see the warnings for keys that were ignored
    Malformed,  // unreadable or not a JSON object: defaults
};

struct HandoffSettingsReading {
    HandoffFileState state = HandoffFileState::Missing;
    HandoffSettings settings;
    std::vector<std::string> warnings;  // one per ignored or adjusted key
    std::string error;                  // why a file is malformed
};

// Larger files are not settings files; they are refused unread.
inline constexpr long long MAX_HANDOFF_FILE_BYTES = 1024 * 1024;

// Reads the file at `path` (UTF-8). Never throws.
HandoffSettingsReading read_handoff_settings(const std::string& path);

// The same for a file's text.
HandoffSettingsReading parse_handoff_settings(std::string_view text);

}  // namespace orv::ondrel
