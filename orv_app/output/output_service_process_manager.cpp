/*
 * Starts, tracks and stops one output server process. `start()` refuses a plan that may not run,
 * reports a child that is already alive, and otherwise passes the completed command to `launch()`,
 * which prepares the logs before creating the process. `child_` and `pid_` are set together after
 * a successful start and cleared together, so a failed launch leaves both empty. `stop()` asks
 * politely first and kills only after a timeout.
 */
#include "output/output_service_process_manager.h"

#include "common/child_process.h"
#include "common/platform_paths.h"
#include "output/output_service_command.h"

#include <QFile>
#include <QString>

#include <string>

namespace orv {

namespace {

std::string pid_text(const std::optional<qint64>& pid)
{
    return pid ? std::to_string(*pid) : std::string("unknown");
}

OutputServiceProcessResult start_failed(const std::string& error)
{
    return {"DualSense output service start failed.", error, false, std::nullopt};
}

// Leaves an empty log file so that the logs always belong to the latest run.
std::optional<std::string> truncate_log(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return file.errorString().toStdString();
    }
    file.close();
    return std::nullopt;
}

}  // namespace

// Constructor and destructor are defined here because `ChildProcess` is only declared in the
// header, and `unique_ptr` needs the complete type to delete it.
OutputServiceProcessManager::OutputServiceProcessManager() = default;

OutputServiceProcessManager::~OutputServiceProcessManager() = default;

bool OutputServiceProcessManager::running() const
{
    // False as well for a child that ended by itself, although `child_` still holds it until the
    // next start or stop.
    return child_ != nullptr && child_->running();
}

OutputServiceProcessResult OutputServiceProcessManager::start(const OutputServiceRunnerPlan& runner_plan,
                                                              const std::string& logs_root,
                                                              const std::optional<OutputServiceSettingsPlan>& settings_plan)
{
    // The plan may be executable with only a stop command, so `start` is tested separately before
    // it is dereferenced.
    if (!runner_plan.executable() || !runner_plan.start) {
        return {"DualSense output service start blocked.", runner_plan.summary(), false, std::nullopt};
    }
    // A second start is a success that returns the existing pid; the new plan and settings have no
    // effect on the running child.
    if (running()) {
        return {"DualSense output service already running.", "pid=" + pid_text(pid_), true, pid_};
    }
    return launch(build_start_command_with_settings(*runner_plan.start, settings_plan), logs_root);
}

OutputServiceProcessResult OutputServiceProcessManager::launch(const OutputServiceCommand& command,
                                                               const std::string& logs_root)
{
    // A child that exited by itself is forgotten before a new one starts.
    child_.reset();
    pid_.reset();
    // Needed before `front()` and `begin() + 1` below, which are undefined on an empty list.
    if (command.command.empty()) {
        return start_failed("The start command is empty.");
    }
    // The folder must exist before the log files can be opened in it.
    if (const auto folder_error = create_directory_path(logs_root)) {
        return start_failed(*folder_error);
    }
    ChildProcessLaunch launch_spec;
    launch_spec.standard_output_file = join_native_path(logs_root, OUTPUT_SERVER_STDOUT_LOG);
    launch_spec.standard_error_file = join_native_path(logs_root, OUTPUT_SERVER_STDERR_LOG);
    // Both logs are emptied before the process exists, so an unwritable log stops the launch with
    // nothing to clean up.
    for (const std::string& log : {launch_spec.standard_output_file, launch_spec.standard_error_file}) {
        if (const auto log_error = truncate_log(log)) {
            return start_failed(*log_error);
        }
    }
    launch_spec.program = command.command.front();
    launch_spec.arguments.assign(command.command.begin() + 1, command.command.end());
    launch_spec.working_directory = command.working_directory;

    // Held locally until the start succeeds, so an early return destroys it and `running()` stays
    // false.
    auto child = std::make_unique<ChildProcess>();
    const ChildProcessStartResult started = child->start(launch_spec);
    if (!started.ok) {
        return start_failed(started.error);
    }
    child_ = std::move(child);
    pid_ = child_->pid();
    return {"DualSense output service started.",
            "pid=" + pid_text(pid_) + "; stdout=" + launch_spec.standard_output_file
                + "; stderr=" + launch_spec.standard_error_file,
            true, pid_};
}

OutputServiceProcessResult OutputServiceProcessManager::stop()
{
    // Stopping with nothing running is a success; the reset also drops a child that has already
    // exited.
    if (!running()) {
        child_.reset();
        pid_.reset();
        return {"DualSense output service is not running.", "No owned process is active.", true, std::nullopt};
    }
    child_->request_end();
    if (!child_->wait_for_exit(OUTPUT_SERVER_STOP_WAIT_SECONDS)) {
        child_->kill();
        child_->wait_for_exit(OUTPUT_SERVER_STOP_WAIT_SECONDS);
    }
    // Copied because the reset below clears the member that the result has to report.
    const std::optional<qint64> stopped_pid = pid_;
    child_.reset();
    pid_.reset();
    return {"DualSense output service stopped.", "pid=" + pid_text(stopped_pid), true, stopped_pid};
}

}  // namespace orv
