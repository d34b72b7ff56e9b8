#pragma once

#include <string>
#include <string_view>

namespace orv {

// Korvane keeps the files it writes (the settings and their backups, the
// output server's logs and settings hand-off) beside the program, so that an
// unpacked or copied folder is a portable install. A system install (the
// Debian package under /usr) cannot be written by the player; there the same
// files go under the player's data location instead.
// Threading: free functions without shared state; safe on any thread, also
// before the Qt application object exists.

inline constexpr std::string_view USER_DATA_LOCATION_NAME = "korvane";

// True when a file can be created in `folder` or, while it does not exist yet,
// in its nearest existing parent. Asked by creating and removing a temporary
// file, because permission bits tell nothing of read-only mounts or Windows
// access lists, and root passes every permission check.
bool folder_accepts_writes(const std::string& folder);

// The player's own data folder for Korvane: ~/.local/share/korvane on Linux,
// %LOCALAPPDATA%/korvane on Windows. Forward slashes; it may not exist yet.
std::string user_data_location();

// `folder` when it accepts writes, else `fallback`.
std::string writable_or(const std::string& folder, const std::string& fallback);

}  // namespace orv
