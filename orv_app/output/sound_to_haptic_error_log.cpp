/*
 * Keeps one log path and does three things with it: picks it on first use, puts a fresh empty file
 * there, and reads the file back. Once chosen, path_ stays, so later starts replace the file under
 * the same name.
 */
#include "output/sound_to_haptic_error_log.h"

#include "common/platform_paths.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <utility>

namespace orv {

namespace {

std::string private_log_parent()
{
    const std::string runtime_directory = user_runtime_directory();
    return runtime_directory.empty() ? QDir::tempPath().toStdString() : runtime_directory;
}

// Removing first unlinks a planted link (not what it points to) or an older
// file; NewOnly then refuses anything that appeared in between.
std::optional<std::string> create_empty_file(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    // A missing file is the normal first case, so the result goes unchecked; if an old file could
    // not be removed, the NewOnly open below fails and reports it.
    QFile::remove(name);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return file.errorString().toStdString();
    }
    return std::nullopt;
}

}  // namespace

SoundToHapticErrorLog::SoundToHapticErrorLog(std::string path) : path_(std::move(path)) {}

std::optional<std::string> SoundToHapticErrorLog::prepare_for_start()
{
    if (path_.empty()) {
        const PrivateDirectoryResult folder =
            create_private_directory(private_log_parent(), SOUND_TO_HAPTIC_ERROR_LOG_FOLDER_PREFIX);
        if (!folder.ok) {
            return folder.error;
        }
        // Kept even if creating the file then fails, so the next start retries in this folder
        // instead of making another.
        path_ = join_native_path(folder.path, SOUND_TO_HAPTIC_ERROR_LOG_NAME);
    }
    return create_empty_file(path_);
}

QByteArray SoundToHapticErrorLog::read() const
{
    if (path_.empty()) {
        return {};
    }
    QFile file(QString::fromStdString(path_));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace orv
