#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Korvane keeps the files it writes (the settings and their backups, the
// output server's logs and settings hand-off) beside the program, so that an
// unpacked or copied folder is a portable install. A system install (the
// Debian package under /usr, anything under /opt or Program Files) belongs to
// every user of the machine; there the same files always go under the
// player's data location, also for an administrator who could write beside
// the program. A portable folder that cannot be written does the same.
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

// The folders programs are installed into for every user, and how the
// platform spells and compares paths.
struct SystemPrefixes {
    std::vector<std::string> folders;
    // Windows: a backslash separates too, and letter case does not count.
    bool windows_paths = false;
};

// This platform's: /usr (with /usr/local) and /opt; on Windows the Program
// Files folders the system names (C:/Program Files, C:/Program Files (x86)
// when it names none).
SystemPrefixes host_system_prefixes();

// True when `folder` is one of the prefixes or lies below one, compared by
// whole path components after "." and ".." are resolved: /usr/lib/korvane
// and /opt are, /usr2/lib and /home/x/usr are not.
bool in_system_install(const std::string& folder, const SystemPrefixes& prefixes = host_system_prefixes());

// True when Korvane keeps the files it writes in `folder` (a portable
// install): it is outside a system install and accepts writes.
bool portable_folder_accepts_writes(const std::string& folder);

}  // namespace orv
