#pragma once

#include "output/output_service_runner_plan.h"
#include "output/output_service_settings.h"

#include <QtGlobal>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

class ChildProcess;

inline constexpr std::string_view OUTPUT_SERVER_STDOUT_LOG = "haptic_server_latest.out.log";
inline constexpr std::string_view OUTPUT_SERVER_STDERR_LOG = "haptic_server_latest.err.log";
// How long a stop waits after asking the server to end, and again after
// killing it.
inline constexpr double OUTPUT_SERVER_STOP_WAIT_SECONDS = 2.0;

// Threading: an immutable value; safe to share between threads.
struct OutputServiceProcessResult {
    std::string message;
    std::string details;
    bool ok = false;
    std::optional<qint64> pid;
};

// Owns the output server's child process from a successful start to the next
// stop (or its own destruction, which kills a child still running).
// Threading: window thread only; start and stop block it (a stop at most 4 s).
class OutputServiceProcessManager {
public:
    OutputServiceProcessManager();
    ~OutputServiceProcessManager();
    OutputServiceProcessManager(const OutputServiceProcessManager&) = delete;
    OutputServiceProcessManager& operator=(const OutputServiceProcessManager&) = delete;

    // Starts the runner plan's start command (with the handoff settings as
    // options) in its folder, its output and errors going to the two log
    // files in `logs_root`.
    OutputServiceProcessResult start(const OutputServiceRunnerPlan& runner_plan,
                                     const std::string& logs_root,
                                     const std::optional<OutputServiceSettingsPlan>& settings_plan);
    // Asks the child to end, kills it when it has not after the wait.
    OutputServiceProcessResult stop();
    // A child exists and has not exited.
    bool running() const;

private:
    OutputServiceProcessResult launch(const OutputServiceCommand& command, const std::string& logs_root);

    std::unique_ptr<ChildProcess> child_;
    std::optional<qint64> pid_;
};

}  // namespace orv
