#pragma once

#include "common/clock.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// Raw read and write of the settings file (default: settings_file_path()).
// What the document holds is the snapshot format's business; this only moves
// a JSON object between memory and disk. Every failure throws
// SettingsStoreError (persistence/settings_store_error.h) with the text shown
// to the user. Call from the window's thread only.

// A larger file cannot be a settings file; it is refused unread.
inline constexpr std::int64_t SETTINGS_FILE_MAX_BYTES = 16 * 1024 * 1024;

struct SaveResult {
    std::string settings_path;               // the file written
    std::optional<std::string> backup_path;  // absent when there was no previous file
};

// The document's root object, or nothing when the file does not exist (a
// dangling link counts as none). Anything but a regular file there is refused
// as unreadable.
std::optional<nlohmann::ordered_json> load_settings_snapshot(const std::optional<std::string>& path = std::nullopt);

// Writes the document and returns the path written. The new content goes to a
// temporary file beside the target that then replaces it in one step, so a
// failed save (full disk, crash, power loss) leaves the previous file whole.
std::string save_settings_snapshot(const nlohmann::ordered_json& snapshot,
                                   const std::optional<std::string>& path = std::nullopt);

// Backs up the existing file first, then saves. A failed backup stops the
// save before the settings file is touched.
SaveResult save_settings_snapshot_with_backup(const WallClock& clock, const nlohmann::ordered_json& snapshot,
                                              const std::optional<std::string>& path = std::nullopt);

}  // namespace orv
