#pragma once

#include "common/child_process.h"

#include <string>

namespace orv {

// How one run of a device-listing program ended.
enum class DeviceListingOutcome { COMPLETED, LAUNCH_FAILED, TIMED_OUT, EXIT_FAILED };

// The result of a device-listing program. `output` is the decoded standard
// output of a completed run. `failure_text` explains the other outcomes: the
// system's launch error, or for a non-zero exit the trimmed error output, else
// the trimmed output, else "exit code {code}".
// Threading: an immutable value; safe to share between threads.
struct DeviceListingRun {
    DeviceListingOutcome outcome = DeviceListingOutcome::COMPLETED;
    std::string output;
    std::string failure_text;
};

// Runs `launch` with its output and errors captured (in pipes, whatever the
// launch says), waits at most `timeout_seconds` and kills a program that is
// still running then.
// Threading: blocks the calling thread for at most the time-out plus a short
// wait for the killed program.
DeviceListingRun run_device_listing(ChildProcessLaunch launch, double timeout_seconds);

}  // namespace orv
