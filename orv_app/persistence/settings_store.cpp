#include "persistence/settings_store.h"

#include "common/platform_paths.h"
#include "persistence/settings_backup.h"
#include "persistence/settings_document.h"
#include "persistence/settings_locations.h"
#include "persistence/settings_store_error.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <nlohmann/json.hpp>

#include <utility>

namespace orv {
namespace {

std::string target_path(const std::optional<std::string>& path)
{
    // Not value_or: finding the default path asks the file system.
    return path ? *path : settings_file_path();
}

// Reads at most one byte past the limit, so that neither a huge file nor one
// that grows while being read is taken in whole. Only a regular file is
// opened: opening a named pipe waits for a writer that may never come, and a
// folder or a device is no settings file either.
QByteArray read_settings_bytes(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (!QFileInfo(name).isFile() || file.size() > SETTINGS_FILE_MAX_BYTES || !file.open(QIODevice::ReadOnly)) {
        throw SettingsStoreError::read_failed(path);
    }
    QByteArray bytes = file.read(SETTINGS_FILE_MAX_BYTES + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > SETTINGS_FILE_MAX_BYTES) {
        throw SettingsStoreError::read_failed(path);
    }
    return bytes;
}

void write_replacing(const std::string& path, const std::string& text)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        throw SettingsStoreError::write_failed(path);
    }
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size || !file.flush()) {
        file.cancelWriting();
        throw SettingsStoreError::write_failed(path);
    }
    if (!file.commit()) {
        throw SettingsStoreError::write_failed(path);
    }
}

}  // namespace

std::optional<nlohmann::ordered_json> load_settings_snapshot(const std::optional<std::string>& path)
{
    const std::string file = target_path(path);
    if (!QFileInfo::exists(QString::fromStdString(file))) {
        return std::nullopt;
    }
    const QByteArray bytes = read_settings_bytes(file);
    ParsedSettingsDocument parsed =
        parse_settings_document(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    switch (parsed.status) {
    case SettingsDocumentStatus::Read:
        return std::move(parsed.snapshot);
    case SettingsDocumentStatus::RootNotObject:
        throw SettingsStoreError::root_not_object(file);
    case SettingsDocumentStatus::NotValidJson:
        break;
    }
    throw SettingsStoreError::not_valid_json(file);
}

std::string save_settings_snapshot(const nlohmann::ordered_json& snapshot, const std::optional<std::string>& path)
{
    const std::string file = target_path(path);
    const std::string text = serialize_settings_document(snapshot);
    const QString folder = QFileInfo(QString::fromStdString(file)).absolutePath();
    if (create_directory_path(folder.toStdString()).has_value()) {
        throw SettingsStoreError::write_failed(file);
    }
    write_replacing(file, text);
    return file;
}

SaveResult save_settings_snapshot_with_backup(const WallClock& clock, const nlohmann::ordered_json& snapshot,
                                              const std::optional<std::string>& path)
{
    const std::string file = target_path(path);
    std::optional<std::string> backup = create_settings_backup(clock, file);
    return SaveResult{save_settings_snapshot(snapshot, file), std::move(backup)};
}

}  // namespace orv
