/*
 * Turns the plans and audit handed in by the caller into named checks, then reduces them to one go
 * or no-go answer and one line of text. Nothing is discovered here, so the verdict is only as
 * fresh as the arguments. The checks stand in insertion order, which is also the order of the
 * text.
 */
#include "output/output_preflight.h"

#include <QString>

#include <algorithm>

namespace orv {

namespace {

OutputPreflightCheck device_check(const std::string& selected_device)
{
    // A name of blanks alone counts as no selection. Trimming affects only this check: " Pad "
    // passes and is reported as "Pad", while the caller's string stays as it was.
    const std::string device = QString::fromStdString(selected_device).trimmed().toStdString();
    if (device.empty()) {
        return {"DualSense device", false, "No selected playback endpoint."};
    }
    return {"DualSense device", true, device};
}

OutputPreflightCheck settings_check(const std::optional<OutputServiceSettingsPlan>& settings_plan)
{
    if (!settings_plan) {
        return {"Settings handoff", false, "Output-service settings handoff was not planned."};
    }
    return {"Settings handoff", settings_plan->write_allowed, settings_plan->summary()};
}

}  // namespace

std::string OutputPreflightCheck::status() const
{
    if (ok) {
        return "OK";
    }
    return warning ? "WARN" : "FAIL";
}

bool OutputPreflightResult::ready_to_execute() const
{
    // An empty list would count as ready, since all_of is true on an empty range;
    // run_output_preflight adds at least five checks.
    return std::all_of(checks.begin(), checks.end(), [](const OutputPreflightCheck& check) { return check.ok; });
}

std::string OutputPreflightResult::details() const
{
    std::string text;
    for (const OutputPreflightCheck& check : checks) {
        if (!text.empty()) {
            text += " | ";
        }
        text += check.status() + " " + check.name + ": " + check.message;
    }
    return text;
}

OutputPreflightResult run_output_preflight(const std::string& selected_device,
                                           const OutputServicePlan& plan,
                                           const OutputServiceRunnerPlan& runner_plan,
                                           const OutputServicePackageAudit& audit,
                                           const std::optional<OutputServiceSettingsPlan>& settings_plan)
{
    OutputPreflightResult result;
    result.checks.push_back(device_check(selected_device));
    result.checks.push_back({"Output assets", plan.available(), plan.summary()});
    result.checks.push_back({"Package runtime", audit.ok(), audit.summary()});
    result.checks.push_back({"Runner", runner_plan.executable(), runner_plan.summary()});
    // An executable runner with a warning gives two lines, "OK Runner" and "WARN Runner policy",
    // and the second alone blocks the start.
    if (!runner_plan.warning.empty()) {
        result.checks.push_back({"Runner policy", false, runner_plan.warning, true});
    }
    result.checks.push_back(settings_check(settings_plan));
    return result;
}

}  // namespace orv
