/*
 * Decides which start commands may receive server options and appends those options from the
 * settings plan. The check looks at the program itself, so a PowerShell script or a dotnet build
 * passes through untouched. The process manager calls this just before a launch, and the prepared
 * command it passes in is never altered.
 */
#include "output/output_service_command.h"

#include "common/qt_text.h"

#include <QString>

#include <string>

namespace orv {

namespace {

// Lowers only `text`, so the suffix must already be lower case. Comparing the end lets a full path
// match a bare file name.
bool ends_with_lower(const std::string& text, std::string_view lower_suffix)
{
    return QString::fromStdString(text).toLower().endsWith(qt_text(lower_suffix));
}

}  // namespace

bool runs_published_server(const OutputServiceCommand& command)
{
    const std::vector<std::string>& parts = command.command;
    if (parts.empty()) {
        return false;
    }
    if (ends_with_lower(parts[0], PUBLISHED_SERVER_EXECUTABLE_LOWER)) {
        return true;
    }
    // The size test guards `parts[1]`. "dotnet build x.csproj" fails here because its second part
    // is "build".
    return parts.size() > 1 && ends_with_lower(parts[0], "dotnet") && ends_with_lower(parts[1], PUBLISHED_SERVER_DLL_LOWER);
}

OutputServiceCommand build_start_command_with_settings(const OutputServiceCommand& start,
                                                       const std::optional<OutputServiceSettingsPlan>& settings_plan)
{
    if (!settings_plan || !settings_plan->write_allowed || !runs_published_server(start)) {
        return start;
    }
    const OutputServiceSettingsPayload& payload = settings_plan->payload;
    // Options go onto a copy, after the arguments already there.
    OutputServiceCommand command = start;
    if (!payload.haptic_audio_device.empty()) {
        command.command.insert(command.command.end(), {"--output-device", payload.haptic_audio_device});
    }
    command.command.insert(command.command.end(),
                           {"--master-gain-percent", std::to_string(payload.dsx_audio_volume_percent)});
    if (payload.dsx_udp_enabled) {
        command.command.emplace_back("--no-trigger-hid");
    }
    if (settings_plan->outside_runtime_folder && settings_plan->settings_path) {
        command.command.insert(command.command.end(), {"--settings", *settings_plan->settings_path});
    }
    return command;
}

}  // namespace orv
