#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Words that mark a playback device name as the DualSense's audio endpoint.
inline constexpr std::array<std::string_view, 5> DUALSENSE_AUDIO_KEYWORDS = {
    "dualsense", "dual sense", "wireless controller", "playstation", "sony interactive"};

// Rules for device names shared by the scans. Names are UTF-8.
// Threading: free functions without shared state.

// True when the trimmed, lower-case name contains one of the keywords.
bool is_dualsense_candidate(std::string_view name);

// Each name trimmed, empty ones dropped, later repeats dropped ignoring letter
// case; the first spelling and the order are kept.
std::vector<std::string> dedupe_candidates(const std::vector<std::string>& names);

// The trimmed, non-empty lines of a program's output.
std::vector<std::string> trimmed_non_empty_lines(std::string_view text);

// The first four names joined by ", " with ", ..." when there are more, or
// "none" for an empty list.
std::string preview_device_names(const std::vector<std::string>& names);

}  // namespace orv
