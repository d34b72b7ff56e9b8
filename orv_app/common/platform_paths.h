#pragma once

#include <QString>
#include <QtGlobal>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Folder and file-name rules of the host platform, in one place. Paths cross
// this interface as UTF-8 std::string; the Qt calls convert at the boundary.
// Threading: free functions without shared state; safe on any thread once the
// Qt application object (if any) exists.

#ifdef Q_OS_WIN
inline constexpr std::string_view EXECUTABLE_SUFFIX = ".exe";
#else
inline constexpr std::string_view EXECUTABLE_SUFFIX = "";
#endif

// The folder holding the running executable, which is where the application's
// own files live. Without a Qt application object (some tools and tests) the
// current directory stands in for it.
std::string package_directory();

// The file name of a program built from `base`: "Ondrel.exe" on Windows,
// "Ondrel" elsewhere.
std::string executable_file_name(std::string_view base);

// A UTF-8 path as the standard library's path type, spelled the way the
// platform's file APIs expect it.
std::filesystem::path to_filesystem_path(const std::string& utf8_path);

// Creates `utf8_path` and any missing parents. Returns the system's error text
// when the folder cannot be made; nothing when it exists afterwards.
std::optional<std::string> create_directory_path(const std::string& utf8_path);

// The user's own folder for the files of running programs: XDG_RUNTIME_DIR on
// Linux (Qt checks that only its owner may enter it, and makes one when the
// session has none), the user's temporary folder on Windows, which lies in the
// user's profile. Empty when there is no such folder.
std::string user_runtime_directory();

struct PrivateDirectoryResult {
    bool ok = false;
    std::string path;   // native separators; empty on failure
    std::string error;  // empty on success
};

// Makes a new folder in `parent` named `name_prefix` followed by random
// characters, in one step that fails on anything already there (a folder, a
// file or a link) and tries another name; on Unix only its owner may enter it,
// on Windows it has the rights of `parent`. The folder stays after the call.
PrivateDirectoryResult create_private_directory(const std::string& parent, std::string_view name_prefix);

// Joins a folder and a name with the platform's separators, for paths that are
// shown to the user and handed to child programs.
std::string join_native_path(const std::string& folder, std::string_view name);

}  // namespace orv
