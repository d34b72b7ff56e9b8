#pragma once

#include "output/output_service_runner_plan.h"
#include "output/output_service_settings.h"

#include <QtGlobal>

#include <optional>
#include <string_view>

namespace orv {

// The published server's executable name as compared in lower case.
#ifdef Q_OS_WIN
inline constexpr std::string_view PUBLISHED_SERVER_EXECUTABLE_LOWER = "ondrel.exe";
#else
inline constexpr std::string_view PUBLISHED_SERVER_EXECUTABLE_LOWER = "ondrel";
#endif
inline constexpr std::string_view PUBLISHED_SERVER_DLL_LOWER = "ondrel.dll";

// True when the command starts the published server itself (its executable,
// or dotnet with its DLL), as opposed to a script or a build.
bool runs_published_server(const OutputServiceCommand& command);

// The start command with the handoff settings appended as options: the
// playback device (when set), the master gain and, with the DSX link on,
// "--no-trigger-hid". Scripts, builds and unwritable settings plans leave the
// command unchanged.
// Threading: a pure function; safe on any thread.
OutputServiceCommand build_start_command_with_settings(const OutputServiceCommand& start,
                                                       const std::optional<OutputServiceSettingsPlan>& settings_plan);

}  // namespace orv
