/*
 * Measures names in characters rather than bytes and applies the bound to a fixed table of places
 * where a settings snapshot keeps them. overlong_device_name_keys walks that table, looks up each
 * value and collects the dotted keys of those that fail; the snapshot itself is not changed.
 */
#include "persistence/device_name_bound.h"

#include "persistence/settings_snapshot_schema.h"

#include <algorithm>
#include <array>

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

// Where the snapshot holds device or capture names, in the order they are
// applied: a single name, or a list of them.
struct DeviceNameKey {
    std::string_view section;
    std::string_view key;
    bool list;
};
constexpr std::array<DeviceNameKey, 6> DEVICE_NAME_KEYS = {{
    {"options", "dsx_audio_device", false},
    {"dualsense_device", "selected_device", false},
    {"dualsense_device", "highlighted_device", false},
    {"dualsense_device", "registered_candidates", true},
    {"sound_to_haptic", "capture_device", false},
    {"sound_to_haptic", "highlighted_capture_device", false},
}};

bool holds_overlong_name(const Json& value, const DeviceNameKey& name)
{
    if (!name.list) {
        return is_overlong_device_name(value);
    }
    return value.is_array() && std::any_of(value.begin(), value.end(), is_overlong_device_name);
}

bool is_utf8_continuation_byte(char byte)
{
    // UTF-8 continuation bytes have 10 as their top two bits: in "é", 0xC3 masks to 0xC0 and
    // starts the character, 0xA9 masks to 0x80 and continues it.
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

std::string dotted(std::string_view section, std::string_view key)
{
    return std::string(section) + "." + std::string(key);
}

}  // namespace

bool device_name_within_bound(std::string_view name)
{
    // A character takes at least one byte, so a byte count within the bound settles it. Beyond
    // that the bytes that start a character are counted: 300 two-byte characters are 600 bytes but
    // pass as 300.
    if (name.size() <= DEVICE_NAME_MAX_CHARS) {
        return true;
    }
    const auto characters = static_cast<std::size_t>(
        std::count_if(name.begin(), name.end(), [](char byte) { return !is_utf8_continuation_byte(byte); }));
    return characters <= DEVICE_NAME_MAX_CHARS;
}

bool is_overlong_device_name(const Json& value)
{
    // The type test must come first, because get_ref throws on a value that is not a string.
    return value.is_string() && !device_name_within_bound(value.get_ref<const std::string&>());
}

std::vector<std::string> overlong_device_name_keys(const Json& snapshot)
{
    std::vector<std::string> keys;
    for (const DeviceNameKey& name : DEVICE_NAME_KEYS) {
        if (holds_overlong_name(snapshot_member(snapshot_member(snapshot, name.section), name.key), name)) {
            keys.push_back(dotted(name.section, name.key));
        }
    }
    return keys;
}

}  // namespace orv
