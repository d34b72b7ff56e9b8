#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

inline constexpr std::string_view DEVELOPER_MODE_ENV = "ORV_DEVELOPER_MODE";
inline constexpr std::string_view REAL_OUTPUT_TEST_ENV = "ORV_ENABLE_REAL_OUTPUT_TEST";
// A package built for public distribution carries this file in its folder.
inline constexpr std::string_view PUBLIC_RELEASE_MARKER = "PUBLIC_RELEASE";

struct RuntimeExecutionGuardResult {
    bool allowed = false;
    std::string message;
    std::string details;

    friend bool operator==(const RuntimeExecutionGuardResult&, const RuntimeExecutionGuardResult&) = default;
};

// What the guard looks at, behind two functions so that tests decide the
// environment and the marker without touching the process or the disk.
struct GuardEnvironment {
    // The variable's value, or nothing when it is unset.
    std::function<std::optional<std::string>(std::string_view name)> read_variable;
    // Whether the public-release marker exists as a regular file.
    std::function<bool()> public_release_marker_present;
};

// The process environment and the marker in the package directory.
GuardEnvironment system_guard_environment();

// "enabled", "1", "on", "true" or "yes" after trimming blanks and lower-casing.
bool is_truthy_setting(std::string_view value);

bool public_release_build(const GuardEnvironment& environment = system_guard_environment());

// Never true in a public release build, whatever the environment says.
bool developer_mode_enabled(const GuardEnvironment& environment = system_guard_environment());

// Whether the developer-only real-output test may run in this process.
RuntimeExecutionGuardResult check_real_output_execution_guard(
    const GuardEnvironment& environment = system_guard_environment());

}  // namespace orv
