/*
 * Asks the output server's own program which playback devices it sees. The discovered plan yields
 * a launch command, the plan and the package audit decide whether it may run, and the lines it
 * prints become the names. A missing command, a refused package or a failed run ends in a listing
 * with `listed` false and the reason in its details, on which the device scans go on to their next
 * source.
 */
#include "output/device_scan_server_listing.h"

#include "common/child_process.h"
#include "output/device_scan_command.h"
#include "output/device_scan_names.h"
#include "output/output_service_package_audit.h"
#include "output/output_service_plan.h"

#include <utility>

namespace orv {

namespace {

// The server's own executable when published, else the framework-dependent
// DLL through "dotnet"; nothing when neither exists.
std::optional<ChildProcessLaunch> list_command(const OutputServicePlan& plan)
{
    ChildProcessLaunch launch;
    launch.working_directory = plan.runtime_root;
    if (plan.server_executable) {
        launch.program = *plan.server_executable;
        launch.arguments = {OUTPUT_SERVICE_LIST_DEVICES_OPTION};
        return launch;
    }
    if (plan.server_dll) {
        launch.program = "dotnet";
        launch.arguments = {*plan.server_dll, OUTPUT_SERVICE_LIST_DEVICES_OPTION};
        return launch;
    }
    return std::nullopt;
}

OutputServiceDeviceListing not_listed(std::string details)
{
    return {false, {}, std::move(details)};
}

OutputServiceDeviceListing listing_from_run(const DeviceListingRun& run)
{
    switch (run.outcome) {
    case DeviceListingOutcome::LAUNCH_FAILED:
    case DeviceListingOutcome::EXIT_FAILED:
        return not_listed("Output-service device scan failed: " + run.failure_text);
    case DeviceListingOutcome::TIMED_OUT:
        return not_listed("Output-service device scan timed out.");
    case DeviceListingOutcome::COMPLETED:
        break;
    }
    // Deduping comes after the split into lines, so the lines "Speakers", "" and "speakers" end up
    // as one name and are counted as 1 below.
    std::vector<std::string> names = dedupe_candidates(trimmed_non_empty_lines(run.output));
    // Built before the names are moved into the result, since it needs their count.
    std::string details =
        "Output-service listed " + std::to_string(names.size()) + " active playback device(s).";
    // `listed` is true even without names: it says that the program ran to a clean exit, and the
    // DualSense scan takes that as a final answer.
    return {true, std::move(names), std::move(details)};
}

}  // namespace

OutputServiceDeviceListing list_output_service_devices(const std::optional<std::string>& search_root)
{
    const OutputServicePlan plan = discover_output_service(search_root);
    const std::optional<ChildProcessLaunch> launch = list_command(plan);
    if (!launch) {
        return not_listed(plan.summary() + " No list command is available.");
    }
    const OutputServicePackageAudit audit = audit_output_service_package(plan);
    // Both must agree before anything is started: the command above is only a description until
    // run_device_listing gets it.
    if (!plan.execution_allowed() || !audit.ok()) {
        return not_listed(plan.summary() + " " + audit.summary());
    }
    return listing_from_run(run_device_listing(*launch, OUTPUT_SERVICE_DEVICE_LIST_TIMEOUT_SECONDS));
}

}  // namespace orv
