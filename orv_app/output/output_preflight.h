#pragma once

#include "output/output_service_package_audit.h"
#include "output/output_service_plan.h"
#include "output/output_service_runner_plan.h"
#include "output/output_service_settings.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// One line of the preflight. A warning never passes: it blocks like a failure
// but reads "WARN".
// Threading: an immutable value; safe to share between threads.
struct OutputPreflightCheck {
    std::string name;
    bool ok = false;
    std::string message;
    bool warning = false;

    std::string status() const;
};

// Threading: an immutable value; safe to share between threads.
struct OutputPreflightResult {
    std::vector<OutputPreflightCheck> checks;

    bool ready_to_execute() const;
    // "{status} {name}: {message}" for every check, joined by " | ".
    std::string details() const;
};

// Every piece a real start needs, in a fixed order, each explained.
OutputPreflightResult run_output_preflight(const std::string& selected_device,
                                           const OutputServicePlan& plan,
                                           const OutputServiceRunnerPlan& runner_plan,
                                           const OutputServicePackageAudit& audit,
                                           const std::optional<OutputServiceSettingsPlan>& settings_plan);

}  // namespace orv
