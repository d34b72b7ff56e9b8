#pragma once

#include "output/output_event_payload.h"
#include "output/output_service_plan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// A program and its arguments as a plain list (never a shell line), and the
// folder it runs in. UTF-8.
// Threading: an immutable value; safe to share between threads.
struct OutputServiceCommand {
    std::vector<std::string> command;
    std::string working_directory;

    bool operator==(const OutputServiceCommand&) const = default;
};

// The commands prepared for the discovered output server.
// Threading: an immutable value; safe to share between threads.
struct OutputServiceRunnerPlan {
    std::optional<OutputServiceCommand> start;
    // Shown in the summary only; the process manager stops its own child.
    std::optional<OutputServiceCommand> stop;
    std::string warning;
    bool execution_allowed = false;

    bool available() const;
    bool executable() const;
    std::string summary() const;
};

// Start: the start script, else the executable, else the DLL through dotnet,
// else a dotnet build of the project. Stop: the stop script, when present.
// The server is told to listen on `event_port`, the port the runtime sends
// its events to (tests give their own; the application the standard one).
OutputServiceRunnerPlan build_runner_plan(const OutputServicePlan& plan,
                                          std::uint16_t event_port = HAPTIC_EVENT_PORT);

}  // namespace orv
