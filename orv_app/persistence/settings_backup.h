#pragma once

#include "common/clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Time-stamped copies of the settings file, made before each save the user
// asks for, so that an earlier version can be restored.

// "{stem}_{yyyyMMdd}_{HHmmss}{extension}" in local time, for example
// korvane_settings_20250314_213005.json. A `sequence` above 1 marks a further
// backup of the same second: korvane_settings_20250314_213005_2.json.
std::string settings_backup_file_name(std::string_view settings_file_name, std::int64_t time_ms,
                                      int sequence = 1);

// Copies the settings file (default: the standard one) into
// {settings file's folder's parent}/user_data/settings_backups, keeping its
// modification time. Returns the backup's path, or nothing when there is no
// settings file to copy. A backup never replaces an earlier one: a second
// backup within the same second takes the next sequence number.
// Throws SettingsStoreError when the settings path is not a regular file or
// the folder or the copy cannot be made.
std::optional<std::string> create_settings_backup(const WallClock& clock,
                                                  const std::optional<std::string>& settings_path = std::nullopt);

// The backups in root/user_data/settings_backups, newest first by
// modification time (that is, by when each saved version was written). Only
// files named "korvane_settings_*.json" count; a missing folder gives none.
std::vector<std::string> list_settings_backups(const std::optional<std::string>& root = std::nullopt);

}  // namespace orv
