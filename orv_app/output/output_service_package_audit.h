#pragma once

#include "output/output_service_plan.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The files a published output server must hold: its executable.
const std::array<std::string, 1>& required_published_files();
inline const std::array<std::string, 1>& REQUIRED_PUBLISHED_FILES = required_published_files();

// The smallest size of the self-contained Windows build (10 MiB); a smaller
// Ondrel.exe needs a .NET runtime installed beside it.
inline constexpr std::int64_t MINIMUM_SELF_CONTAINED_EXE_BYTES = 10485760;

// Whether the discovered package may run as it is. Paths are UTF-8.
// Threading: an immutable value; safe to share between threads.
struct OutputServicePackageAudit {
    std::string runtime_root;
    std::vector<std::string> missing_required;
    std::vector<std::string> present_required;
    bool execution_allowed = false;
    bool self_contained_executable = false;

    bool ok() const;
    std::string summary() const;
};

// On Windows the executable is self-contained when it reaches the minimum
// size; elsewhere the native server is self-contained by construction, so a
// regular executable file is enough.
OutputServicePackageAudit audit_output_service_package(const OutputServicePlan& plan);

}  // namespace orv
