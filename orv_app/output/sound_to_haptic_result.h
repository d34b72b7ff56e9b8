#pragma once

#include <string>
#include <vector>

namespace orv {

// The outcome of one operation on the sound-to-haptic bridge, with the text
// the sound-to-haptic page shows.
// Threading: an immutable value; safe to share between threads.
struct SoundToHapticResult {
    bool ok = false;
    bool changed = false;
    std::string details;
    std::vector<std::string> devices;

    friend bool operator==(const SoundToHapticResult&, const SoundToHapticResult&) = default;
};

}  // namespace orv
