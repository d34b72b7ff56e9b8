#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Where the settings file and its backups live: in user_data/ beside the
// program when that can be written outside a system install (a portable
// install), else in user_data/ under the player's data location. Every function takes an optional root
// folder that is used as it is, so tests and tools can point the whole layout
// at a folder of their own.
//
// Paths are UTF-8 text with forward slashes, the form every Qt file API
// accepts on every platform; texts shown to the user convert them with
// `display_path`.

inline constexpr std::string_view SETTINGS_DIR_NAME = "user_data";
inline constexpr std::string_view SETTINGS_FILE_NAME = "korvane_settings.json";
inline constexpr std::string_view BACKUP_DIR_NAME = "settings_backups";

// The folder of the running executable, where the application's own files
// are (and the settings of a portable install).
std::string app_root_dir();

// The folder that holds user_data/ for a program in `program_dir`: that folder
// itself when it is a portable install whose user_data/ accepts writes, else
// the player's data location.
std::string settings_root_for(const std::string& program_dir);

// root/user_data; without a root, under `settings_root_for(app_root_dir())`
std::string user_data_dir(const std::optional<std::string>& root = std::nullopt);

// root/user_data/korvane_settings.json
std::string settings_file_path(const std::optional<std::string>& root = std::nullopt);

// root/user_data/settings_backups
std::string backup_dir(const std::optional<std::string>& root = std::nullopt);

// A path spelled with the platform's separators, for texts the user reads.
std::string display_path(const std::string& path);

}  // namespace orv
