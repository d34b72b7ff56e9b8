#include "output/output_service_settings.h"

#include "common/numeric.h"
#include "common/platform_paths.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace orv {

namespace {

std::string trimmed_setting(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

OutputServiceSettingsWriteResult write_failure(std::string path, std::string error)
{
    return {false, std::move(path), std::move(error)};
}

std::optional<std::string> save_file(const std::string& path, const std::string& content)
{
    // `QSaveFile` writes to a temporary file and puts it in place at `commit()`. Returning earlier
    // discards the temporary file, so the previous settings survive a failed write.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString().toStdString();
    }
    const auto size = static_cast<qint64>(content.size());
    // A short write counts as a failure, and the flush brings out buffered write errors before the
    // commit.
    if (file.write(content.data(), size) != size || !file.flush()) {
        return file.errorString().toStdString();
    }
    if (!file.commit()) {
        return file.errorString().toStdString();
    }
    return std::nullopt;
}

}  // namespace

std::string OutputServiceSettingsPlan::summary() const
{
    if (write_allowed) {
        return "Output-service settings handoff ready: " + settings_path.value_or(std::string());
    }
    return "Output-service settings handoff disabled: " + reason;
}

OutputServiceSettingsPayload build_output_service_settings_payload(const std::string& device,
                                                                   double volume_percent,
                                                                   bool export_enabled,
                                                                   const std::string& export_device,
                                                                   bool dsx_udp_enabled)
{
    OutputServiceSettingsPayload payload;
    payload.haptic_audio_device = trimmed_setting(device);
    payload.dsx_audio_volume_percent =
        static_cast<int>(std::clamp<std::int64_t>(truncate_to_int(volume_percent), 0, 100));
    payload.dsx_audio_export_enabled = export_enabled;
    payload.dsx_audio_device = trimmed_setting(export_device);
    payload.dsx_udp_enabled = dsx_udp_enabled;
    return payload;
}

OutputServiceSettingsPlan plan_output_service_settings(const OutputServicePlan& plan,
                                                       const OutputServiceSettingsPayload& payload)
{
    OutputServiceSettingsPlan settings;
    // Kept in refused plans too, so callers can still read the values when no file may be written.
    settings.payload = payload;
    // Both refusals return with `settings_path` absent and `write_allowed` false, leaving `reason`
    // to explain why.
    if (!plan.available()) {
        settings.reason = "output-service assets are missing";
        return settings;
    }
    if (!plan.execution_allowed()) {
        settings.reason =
            "discovered assets are reference-only; copy output-service assets into the Nerith candidate "
            "or packaged internal folder before writing runtime settings";
        return settings;
    }
    settings.write_allowed = true;
    // Uses the state folder, which differs from the runtime folder when that one cannot be
    // written.
    settings.settings_path = join_native_path(plan.state_root, OUTPUT_SERVICE_SETTINGS_FILE);
    // A plain string comparison, which relies on discovery giving both paths the same form. When
    // true, the start command names the file with "--settings".
    settings.outside_runtime_folder = plan.state_root != plan.runtime_root;
    settings.reason = "package-local output-service settings are writable";
    return settings;
}

std::string output_service_settings_json(const OutputServiceSettingsPayload& payload)
{
    // The ordered variant keeps insertion order; the default nlohmann type would sort the keys by
    // name.
    nlohmann::ordered_json document;
    document["haptic_audio_device"] = payload.haptic_audio_device;
    document["dsx_audio_volume_percent"] = payload.dsx_audio_volume_percent;
    document["dsx_audio_export_enabled"] = payload.dsx_audio_export_enabled;
    document["dsx_audio_device"] = payload.dsx_audio_device;
    document["dsx_udp_enabled"] = payload.dsx_udp_enabled;
    // Device names come from the system and may hold invalid UTF-8; replace
    // such bytes rather than throw.
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

OutputServiceSettingsWriteResult write_output_service_settings(const OutputServiceSettingsPlan& plan)
{
    const std::string path = plan.settings_path.value_or(std::string());
    // A refused plan touches no disk, and its planning reason becomes the error.
    if (!plan.write_allowed || path.empty()) {
        return write_failure(path, plan.reason);
    }
    // The folder is created first because `QSaveFile` does not create missing folders.
    const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    if (const auto folder_error = create_directory_path(folder)) {
        return write_failure(path, *folder_error);
    }
    if (const auto save_error = save_file(path, output_service_settings_json(plan.payload))) {
        return write_failure(path, *save_error);
    }
    return {true, path, {}};
}

}  // namespace orv
