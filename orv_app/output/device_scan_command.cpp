/*
 * Turns one blocking child-process run into a DeviceListingRun. Start, bounded wait and exit code
 * are checked in that order, each failure returning early, so output is decoded only once the
 * program has exited by itself.
 */
#include "output/device_scan_command.h"

#include "output/child_output_decoding.h"

#include <QString>

#include <utility>

namespace orv {

namespace {

// A killed program ends at once; the bound only guards a stuck system.
constexpr double KILL_WAIT_SECONDS = 2.0;

std::string trimmed_output_text(const QByteArray& bytes)
{
    return QString::fromStdString(decode_child_output(bytes)).trimmed().toStdString();
}

// Blank error output, such as a lone line break, trims to empty and so gives way to the standard
// output, then to the exit code.
std::string exit_failure_text(ChildProcess& child)
{
    const QByteArray error_output = child.read_standard_error();
    const QByteArray output = child.read_standard_output();
    if (std::string text = trimmed_output_text(error_output); !text.empty()) {
        return text;
    }
    if (std::string text = trimmed_output_text(output); !text.empty()) {
        return text;
    }
    return "exit code " + std::to_string(child.exit_code());
}

}  // namespace

DeviceListingRun run_device_listing(ChildProcessLaunch launch, double timeout_seconds)
{
    // `launch` is a by-value copy, so the caller's file names survive.
    launch.standard_output_file.clear();
    launch.standard_error_file.clear();
    ChildProcess child;
    ChildProcessStartResult started = child.start(launch);
    if (!started.ok) {
        return {DeviceListingOutcome::LAUNCH_FAILED, {}, std::move(started.error)};
    }
    if (!child.wait_for_exit(timeout_seconds)) {
        child.kill();
        // The result is ignored: the outcome is a time-out either way. With a 4 s limit the two
        // waits total at most 6 s.
        child.wait_for_exit(KILL_WAIT_SECONDS);
        return {DeviceListingOutcome::TIMED_OUT, {}, {}};
    }
    if (child.exit_code() != 0) {
        return {DeviceListingOutcome::EXIT_FAILED, {}, exit_failure_text(child)};
    }
    return {DeviceListingOutcome::COMPLETED, decode_child_output(child.read_standard_output()), {}};
}

}  // namespace orv
