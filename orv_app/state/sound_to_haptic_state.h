#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The sound-to-haptic bridge: capture source, gain and filter settings.
struct SoundToHapticState {
    bool enabled = false;
    bool running = false;
    std::string capture_device;
    std::string highlighted_capture_device;
    std::vector<std::string> capture_candidates;  // distinct, trimmed, non-empty
    bool refresh_attempted = false;
    std::int64_t master_gain = 70;  // percent, 0 to 100
    std::int64_t low_volume_cut = 4;  // percent, 0 to 50
    std::int64_t high_cut_hz = 0;  // 0 to 24000; 0 is off
    std::int64_t dynamic_boost = 100;  // percent, 0 to 300
    // Gain or filter changed since the bridge last took them.
    bool settings_dirty = false;
    std::string last_result = "Sound to Haptic is off.";

    friend bool operator==(const SoundToHapticState&, const SoundToHapticState&) = default;
};

}  // namespace orv
