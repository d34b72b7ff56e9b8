/*
 * Turns the discovered files into ready-to-run argument lists for starting and stopping the
 * server. One start command is chosen by priority, and each command runs in the folder of the file
 * it uses. Commands are prepared even when the plan may not run; permission travels beside them as
 * a flag, and `executable()` is what the process manager consults before launching.
 */
#include "output/output_service_runner_plan.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <string>

namespace orv {

namespace {

constexpr const char* MISSING_ASSETS_WARNING =
    "Output-service assets are missing, so no runner commands can be prepared.";
constexpr const char* REFERENCE_ONLY_WARNING =
    "Dry-run only: the discovered scripts are reference-only and may read another folder's "
    "settings file. Nerith must use copied/package-local runtime assets before enabling real "
    "process execution.";

std::string folder_of(const std::string& file)
{
    return QDir::toNativeSeparators(QFileInfo(QString::fromStdString(file)).absolutePath()).toStdString();
}

OutputServiceCommand powershell_command(const std::string& script)
{
    // The bypass applies to this one PowerShell process, so a machine policy setting that blocks
    // unsigned scripts by default need not be changed. The script path stays a single argument
    // even when it contains spaces.
    return {{"powershell", "-NoProfile", "-ExecutionPolicy", "Bypass", "-File", script}, folder_of(script)};
}

OutputServiceCommand server_command(std::vector<std::string> program, const std::string& file,
                                    std::uint16_t event_port)
{
    // Appended after the program so that with dotnet the DLL comes first and these options reach
    // the server, giving for example: dotnet, DLL path, --event-port, port, --no-keys.
    program.insert(program.end(), {"--event-port", std::to_string(event_port), "--no-keys"});
    return {std::move(program), folder_of(file)};
}

// Tests the same four files as `OutputServicePlan::available()`, so an available plan gets a start
// command. A new kind of asset has to be added in both places.
std::optional<OutputServiceCommand> start_command(const OutputServicePlan& plan, std::uint16_t event_port)
{
    if (plan.start_script) {
        return powershell_command(*plan.start_script);
    }
    if (plan.server_executable) {
        return server_command({*plan.server_executable}, *plan.server_executable, event_port);
    }
    if (plan.server_dll) {
        return server_command({"dotnet", *plan.server_dll}, *plan.server_dll, event_port);
    }
    if (plan.server_project) {
        // Only the project exists: the best that can be offered is building it.
        return OutputServiceCommand{{"dotnet", "build", *plan.server_project, "--nologo", "-v", "minimal"},
                                    folder_of(*plan.server_project)};
    }
    return std::nullopt;
}

}  // namespace

bool OutputServiceRunnerPlan::available() const
{
    return start.has_value() || stop.has_value();
}

bool OutputServiceRunnerPlan::executable() const
{
    // Having commands is not enough; a reference-only plan is available but not executable.
    return available() && execution_allowed;
}

std::string OutputServiceRunnerPlan::summary() const
{
    if (!available()) {
        return "Output-service runner commands are not available.";
    }
    std::string list;
    if (start) {
        list = "start";
    }
    if (stop) {
        // The comma is added only after an earlier entry: both commands give "start, stop", a lone
        // stop gives "stop".
        list += list.empty() ? "stop" : ", stop";
    }
    return "Output-service runner commands prepared: " + list + ".";
}

OutputServiceRunnerPlan build_runner_plan(const OutputServicePlan& plan, std::uint16_t event_port)
{
    OutputServiceRunnerPlan runner;
    // Returns with both commands absent and `execution_allowed` still false.
    if (!plan.available()) {
        runner.warning = MISSING_ASSETS_WARNING;
        return runner;
    }
    runner.execution_allowed = plan.execution_allowed();
    // Only a warning is set here; the commands are still built so that they can be shown.
    if (!runner.execution_allowed) {
        runner.warning = REFERENCE_ONLY_WARNING;
    }
    runner.start = start_command(plan, event_port);
    if (plan.stop_script) {
        runner.stop = powershell_command(*plan.stop_script);
    }
    return runner;
}

}  // namespace orv
