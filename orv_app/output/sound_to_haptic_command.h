#pragma once

#include "state/sound_to_haptic_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Where the bridge lives and how it is called: its executable search and the
// argument lists of its two commands.
// Threading: free functions without shared state; safe on any thread.

inline constexpr std::string_view SOUND_TO_HAPTIC_PROJECT_FOLDER = "sound_to_haptic_bridge";
inline constexpr std::string_view SOUND_TO_HAPTIC_EXECUTABLE_BASE = "Sivaron";
inline constexpr std::string_view SOUND_TO_HAPTIC_LIST_OPTION = "--list-devices-json";

// `base_dir`/sound_to_haptic_bridge.
std::string sound_to_haptic_project_dir(const std::string& base_dir);

// The bridge's executable paths in search order: the Release build, then the
// Debug build.
std::vector<std::string> sound_to_haptic_executable_candidates(const std::string& project_dir);

// The first candidate that is an existing file; nothing when none is.
std::optional<std::string> find_sound_to_haptic_executable(const std::string& project_dir);

// The run command's arguments after the executable. The capture device and the
// DualSense playback device are trimmed; "--output-name" is left out when no
// DualSense device is saved.
std::vector<std::string> sound_to_haptic_run_arguments(const SoundToHapticState& settings,
                                                       std::string_view dualsense_device);

}  // namespace orv
