#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// File and folder names of the output server's package.
inline constexpr std::string_view OUTPUT_SERVER_BASE_NAME = "Ondrel";
inline constexpr std::string_view OUTPUT_SERVER_DLL = "Ondrel.dll";
inline constexpr std::string_view OUTPUT_SERVER_PROJECT = "Ondrel.csproj";
inline constexpr std::string_view OUTPUT_SERVER_PROJECT_FOLDER = "ondrel_server";
inline constexpr std::string_view OUTPUT_SERVER_START_SCRIPT = "start_haptic_server.ps1";
inline constexpr std::string_view OUTPUT_SERVER_STOP_SCRIPT = "stop_haptic_server.ps1";
inline constexpr std::string_view OUTPUT_SERVER_LOGS_FOLDER = "logs";

// Labels of the places searched, in search order.
inline constexpr std::string_view SOURCE_PACKAGE_RUNTIME = "package runtime folder";
inline constexpr std::string_view SOURCE_CANDIDATE = "candidate folder";
inline constexpr std::string_view SOURCE_PACKAGED_INTERNAL_RUNTIME = "packaged internal runtime folder";
inline constexpr std::string_view SOURCE_PACKAGED_INTERNAL = "packaged internal folder";
inline constexpr std::string_view SOURCE_SIBLING = "stable Tavisk sibling folder";
inline constexpr std::string_view SOURCE_NONE = "none";

// Where the output server's files were found. Paths are absolute, UTF-8, with
// the platform's separators; an absent path means the file does not exist.
// Threading: an immutable value; safe to share between threads.
struct OutputServicePlan {
    std::string app_root;
    std::string source{SOURCE_NONE};
    std::string runtime_root;
    std::optional<std::string> server_root;
    std::optional<std::string> server_project;
    std::optional<std::string> server_executable;   // "Ondrel.exe" on Windows, "Ondrel" elsewhere
    std::optional<std::string> server_dll;
    std::optional<std::string> start_script;
    std::optional<std::string> stop_script;
    // Where the logs and the settings hand-off are written: the runtime
    // folder of a portable install, or runtime/ under the player's data
    // location in a system install or when the runtime folder cannot be
    // written (see writable_location.h).
    std::string state_root;
    std::string logs_root;

    // Something that can be started or built exists.
    bool available() const;
    // Only copies inside the application's own package may run; the sibling
    // folder belongs to another installation.
    bool execution_allowed() const;
    std::string summary() const;
};

// Searches `root` (the package directory when absent) in order: runtime/, the
// root itself, _internal/runtime/, _internal/, and the parent's Korvane/
// folder; the first place with something available wins.
OutputServicePlan discover_output_service(const std::optional<std::string>& root = std::nullopt);

}  // namespace orv
