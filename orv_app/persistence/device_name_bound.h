#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Device and capture names go on to the output server and the
// sound-to-haptic bridge, on their command lines and in the hand-off file.
// No real device is named anywhere near this long; a longer name in the
// settings file is refused where the file is read, so that a damaged or
// hostile file cannot make those programs fail to start.
inline constexpr std::size_t DEVICE_NAME_MAX_CHARS = 512;

// True when the UTF-8 text `name` has at most DEVICE_NAME_MAX_CHARS characters.
bool device_name_within_bound(std::string_view name);

// True when `value` is a text longer than the bound.
bool is_overlong_device_name(const nlohmann::ordered_json& value);

// The keys of `snapshot` ("dualsense_device.selected_device",
// "options.dsx_audio_device", ...) holding a device or capture name longer
// than the bound, in the order the snapshot is applied; each is refused by
// the apply. A list of names counts once.
std::vector<std::string> overlong_device_name_keys(const nlohmann::ordered_json& snapshot);

}  // namespace orv
