#pragma once

#include "output/output_service_plan.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv {

inline constexpr std::string_view OUTPUT_SERVICE_SETTINGS_FILE = "quorlin_settings.json";

// The settings the output server reads when it starts. Texts are UTF-8.
// Threading: an immutable value; safe to share between threads.
struct OutputServiceSettingsPayload {
    std::string haptic_audio_device;
    int dsx_audio_volume_percent = 0;   // 0..100
    bool dsx_audio_export_enabled = false;
    std::string dsx_audio_device;
    bool dsx_udp_enabled = false;

    bool operator==(const OutputServiceSettingsPayload&) const = default;
};

// Where the handoff file goes, if anywhere. Path UTF-8 with native separators.
// Threading: an immutable value; safe to share between threads.
struct OutputServiceSettingsPlan {
    std::optional<std::string> settings_path;
    OutputServiceSettingsPayload payload;
    bool write_allowed = false;
    std::string reason;
    // The server reads its hand-off beside itself unless its command line
    // names another file, which it must when the runtime folder could not be
    // written.
    bool outside_runtime_folder = false;

    std::string summary() const;
};

// The outcome of writing the handoff file; `error` is the refusal reason or
// the system's error text when not ok.
struct OutputServiceSettingsWriteResult {
    bool ok = false;
    std::string path;
    std::string error;
};

// Device names trimmed; the volume truncated toward zero and clamped to
// 0..100 (NaN counts as 0).
OutputServiceSettingsPayload build_output_service_settings_payload(const std::string& device,
                                                                   double volume_percent,
                                                                   bool export_enabled,
                                                                   const std::string& export_device,
                                                                   bool dsx_udp_enabled);

// Only a package-local server gets a settings file; another installation's
// folder is never written.
OutputServiceSettingsPlan plan_output_service_settings(const OutputServicePlan& plan,
                                                       const OutputServiceSettingsPayload& payload);

// The payload as the handoff file's text: two-space indented JSON with the
// keys in field order, non-ASCII text unescaped, and a final line feed.
std::string output_service_settings_json(const OutputServiceSettingsPayload& payload);

// Creates the folder and replaces the file atomically. Never throws.
OutputServiceSettingsWriteResult write_output_service_settings(const OutputServiceSettingsPlan& plan);

}  // namespace orv
