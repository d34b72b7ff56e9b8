/*
 * Runs the bridge executable in two ways: a short-lived child that lists capture devices, and a
 * long-lived one held in child_. A start checks its preconditions, stops any earlier bridge, then
 * launch readies the error log, starts the child and hands over to check_startup, which arms the
 * watch. From there the owner polls: while watch_until_seconds_ is set, an exit belongs to
 * take_late_startup_exit, afterwards to take_exit_while_running. Both drop child_ and turn the log
 * into the message.
 */
#include "output/sound_to_haptic_runtime.h"

#include "common/child_process.h"
#include "common/platform_paths.h"
#include "output/sound_to_haptic_command.h"
#include "output/sound_to_haptic_device_list.h"
#include "state/app_state.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cmath>
#include <string>
#include <utility>

namespace orv {

namespace {

constexpr std::string_view NOT_BUILT = "Sound To Haptic bridge executable is not built yet.";
constexpr std::string_view EXITED_DURING_STARTUP = "Sound To Haptic bridge exited during startup.";
constexpr std::string_view EXITED_WHILE_RUNNING = "Sound To Haptic bridge exited unexpectedly.";

SoundToHapticResult result(bool ok, bool changed, std::string details)
{
    return {ok, changed, std::move(details), {}};
}

std::string folder_holding(const std::string& path)
{
    return QDir::toNativeSeparators(QFileInfo(QString::fromStdString(path)).absolutePath()).toStdString();
}

std::string seconds_text(double seconds)
{
    const double whole = std::round(seconds);
    if (std::abs(seconds - whole) < 1e-9) {
        return std::to_string(static_cast<long long>(whole));
    }
    return QString::number(seconds, 'g', 6).toStdString();
}

}  // namespace

// base_dir_ is declared before project_dir_ and so initialised first, which the derivation of
// project_dir_ relies on; keep that order in the class.
SoundToHapticRuntime::SoundToHapticRuntime(const MonotonicClock& clock, SoundToHapticRuntimeConfig config)
    : clock_(clock),
      base_dir_(config.base_dir.empty() ? package_directory() : std::move(config.base_dir)),
      project_dir_(sound_to_haptic_project_dir(base_dir_)),
      error_log_(std::move(config.error_log_path)),
      list_timeout_seconds_(config.list_timeout_seconds)
{
}

// Defined here because the header merely forward-declares ChildProcess, and unique_ptr needs the
// complete type to delete it.
SoundToHapticRuntime::~SoundToHapticRuntime() = default;

std::optional<std::string> SoundToHapticRuntime::executable() const
{
    return find_sound_to_haptic_executable(project_dir_);
}

bool SoundToHapticRuntime::is_running() const
{
    return child_ != nullptr && child_->running();
}

SoundToHapticResult SoundToHapticRuntime::list_capture_devices() const
{
    const std::optional<std::string> program = executable();
    if (!program) {
        return result(false, false, std::string(NOT_BUILT));
    }
    ChildProcess child;
    const ChildProcessStartResult started =
        child.start({*program, {std::string(SOUND_TO_HAPTIC_LIST_OPTION)}, folder_holding(*program), {}, {}});
    if (!started.ok) {
        return result(false, false, "Device scan failed: " + started.error);
    }
    if (!child.wait_for_exit(list_timeout_seconds_)) {
        // The time-out is reported whichever way the wait after the kill ends, so a hung scan can
        // hold the caller for about 8 + 2 = 10 seconds by default.
        child.kill();
        child.wait_for_exit(SOUND_TO_HAPTIC_STOP_WAIT_SECONDS);
        return result(false, false,
                      "Device scan failed: timed out after " + seconds_text(list_timeout_seconds_) + " seconds.");
    }
    return read_sound_to_haptic_device_list(child.exit_code(),
                                            decode_sound_to_haptic_output(child.read_standard_output()),
                                            decode_sound_to_haptic_output(child.read_standard_error()));
}

SoundToHapticResult SoundToHapticRuntime::start(const AppState& state)
{
    const std::optional<std::string> program = executable();
    if (!program) {
        return result(false, false, std::string(NOT_BUILT));
    }
    // A name of nothing but blanks counts as none. The trimmed copy serves this check and the
    // success message; launch builds the arguments from the state itself.
    const std::string capture_device = QString::fromStdString(state.sound_to_haptic.capture_device).trimmed().toStdString();
    if (capture_device.empty()) {
        return result(false, false, "Select and save a capture device first.");
    }
    // Comes after both checks, so a start refused by them leaves a running bridge alone. It must
    // precede launch, which replaces the log file and overwrites child_.
    stop();
    return launch(*program, state, capture_device);
}

SoundToHapticResult SoundToHapticRuntime::launch(const std::string& executable_path, const AppState& state,
                                                 const std::string& capture_device)
{
    // Emptied, so that a start-up failure reports this run's message only.
    if (const auto log_error = error_log_.prepare_for_start()) {
        return result(false, false, "Sound To Haptic start failed: " + *log_error);
    }
    ChildProcessLaunch launch_spec;
    launch_spec.program = executable_path;
    launch_spec.arguments = sound_to_haptic_run_arguments(state.sound_to_haptic, state.dualsense_device.selected_device);
    launch_spec.working_directory = folder_holding(executable_path);
    launch_spec.standard_output_file = QProcess::nullDevice().toStdString();
    launch_spec.standard_error_file = error_log_.path();

    child_ = std::make_unique<ChildProcess>();
    const ChildProcessStartResult started = child_->start(launch_spec);
    if (!started.ok) {
        // A child that never started must not stay behind, or take_exit_while_running would take
        // it for a bridge that died.
        child_.reset();
        return result(false, false, "Sound To Haptic start failed: " + started.error);
    }
    return check_startup(capture_device);
}

SoundToHapticResult SoundToHapticRuntime::check_startup(const std::string& capture_device)
{
    if (!child_->wait_for_exit(SOUND_TO_HAPTIC_STARTUP_CHECK_SECONDS)) {
        // The watch counts from the end of the start-up check: passed at 100.0 on the clock, it
        // runs to 105.0.
        watch_until_seconds_ = clock_.now_seconds() + SOUND_TO_HAPTIC_LATE_EXIT_WATCH_SECONDS;
        return result(true, true, "Sound To Haptic started from: " + capture_device);
    }
    child_.reset();
    return exit_result(false, EXITED_DURING_STARTUP);
}

SoundToHapticResult SoundToHapticRuntime::exit_result(bool changed, std::string_view silent_text) const
{
    // A log holding just whitespace trims to empty and counts as silent.
    const QString message = decode_sound_to_haptic_output(error_log_.read()).trimmed();
    if (message.isEmpty()) {
        return result(false, changed, std::string(silent_text));
    }
    return result(false, changed, message.toStdString());
}

std::optional<SoundToHapticResult> SoundToHapticRuntime::take_late_startup_exit()
{
    if (!watch_until_seconds_ || child_ == nullptr) {
        watch_until_seconds_.reset();
        return std::nullopt;
    }
    if (child_->running()) {
        // With a deadline of 105.0, a poll at 105.2 that finds the bridge alive ends the watch and
        // leaves later exits to take_exit_while_running.
        if (clock_.now_seconds() >= *watch_until_seconds_) {
            watch_until_seconds_.reset();
        }
        return std::nullopt;
    }
    // An exit noticed on the first poll after the watch ended still counts:
    // the bridge may have died well inside it while nobody polled.
    watch_until_seconds_.reset();
    child_.reset();
    return exit_result(true, EXITED_DURING_STARTUP);
}

std::optional<SoundToHapticResult> SoundToHapticRuntime::take_exit_while_running()
{
    // A watch still set blocks this report, and while a child is held it is take_late_startup_exit
    // that clears it; unless that one is polled too, an exit never surfaces here.
    if (watch_until_seconds_ || child_ == nullptr || child_->running()) {
        return std::nullopt;
    }
    child_.reset();
    return exit_result(true, EXITED_WHILE_RUNNING);
}

SoundToHapticResult SoundToHapticRuntime::stop()
{
    watch_until_seconds_.reset();
    if (child_ == nullptr) {
        return result(true, false, "Sound To Haptic is already stopped.");
    }
    // Moved out first, so the runtime holds no child on any return below, and the local destroys
    // the process object when it goes out of scope.
    const std::unique_ptr<ChildProcess> child = std::move(child_);
    // An exit that no poll has picked up ends here as a successful stop, and its error output is
    // not read.
    if (!child->running()) {
        return result(true, true, "Sound To Haptic process already exited.");
    }
    child->request_end();
    if (!child->wait_for_exit(SOUND_TO_HAPTIC_STOP_WAIT_SECONDS)) {
        child->kill();
        if (!child->wait_for_exit(SOUND_TO_HAPTIC_STOP_WAIT_SECONDS)) {
            return result(false, false, "Sound To Haptic stop failed: the process did not exit after it was killed.");
        }
    }
    return result(true, true, "Sound To Haptic stopped.");
}

}  // namespace orv
