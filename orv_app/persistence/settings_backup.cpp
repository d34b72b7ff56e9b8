/*
 * Copies the settings file to a free time-stamped name and lists such copies, newest first.
 * Creating a backup checks the source, makes the folder, picks a name, copies, and then gives the
 * copy the source's modification time, on which the listing's order depends. The folder is found
 * in two ways: creation derives it from the settings path, listing from a root. Both give the same
 * place when the settings file lies directly in the root's user_data folder.
 */
#include "persistence/settings_backup.h"

#include "common/platform_paths.h"
#include "common/qt_text.h"
#include "persistence/settings_locations.h"
#include "persistence/settings_store_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orv {
namespace {

// Far more backups than one second can see; a bound only so that a folder
// that refuses every name cannot loop for ever.
constexpr int MAX_BACKUPS_PER_SECOND = 999;

// Goes up one level and down again by fixed names: `/x/user_data/korvane_settings.json` gives
// `/x/user_data/settings_backups`, and so does `/x/other/my.json`.
QString backups_folder_for(const QString& settings_path)
{
    QDir parent = QFileInfo(settings_path).absoluteDir();
    parent.cdUp();  // stays put at the file system's root
    return QDir::cleanPath(parent.absolutePath() + QLatin1Char('/') + qt_text(SETTINGS_DIR_NAME) + QLatin1Char('/') +
                           qt_text(BACKUP_DIR_NAME));
}

// `exists()` follows links and is false for one whose target is gone, so the link itself is tested
// too; its name is still occupied.
bool name_taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Sequence 1 gives the plain name, 2 the first numbered one. A file that appears after this check
// is still not overwritten, because `QFile::copy` refuses an existing target.
std::optional<QString> free_backup_path(const QString& folder, const QString& settings_name, std::int64_t time_ms)
{
    for (int sequence = 1; sequence <= MAX_BACKUPS_PER_SECOND; ++sequence) {
        const QString candidate =
            folder + QLatin1Char('/') + QString::fromStdString(settings_backup_file_name(settings_name.toStdString(), time_ms, sequence));
        if (!name_taken(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The backup list is ordered by modification time, so the copy must carry the
// source's time, which a plain copy does not.
bool copy_modification_time(const QString& from, const QString& to)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(to_filesystem_path(from.toStdString()), error);
    if (error) {
        return false;
    }
    std::filesystem::last_write_time(to_filesystem_path(to.toStdString()), time, error);
    return !error;
}

// All or nothing: a copy that cannot be given the source's time is removed, since it would take a
// wrong place in the list.
bool copy_with_time_stamps(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to)) {
        return false;
    }
    if (!copy_modification_time(from, to)) {
        QFile::remove(to);
        return false;
    }
    return true;
}

// Tests the two ends of the name without parsing the time stamp, so `korvane_settings_old.json`
// counts too. Backups of a settings file with another base name do not.
bool is_backup_name(const QString& name)
{
    const QString prefix = QFileInfo(qt_text(SETTINGS_FILE_NAME)).completeBaseName() + QLatin1Char('_');
    const QString extension = QStringLiteral(".json");
    return name.size() >= prefix.size() + extension.size() && name.startsWith(prefix) && name.endsWith(extension);
}

// Newest first; backups of one moment (a file system with coarse time stamps)
// fall back to their names, later sequence numbers first.
bool newer_first(const QFileInfo& left, const QFileInfo& right)
{
    const qint64 left_time = left.lastModified().toMSecsSinceEpoch();
    const qint64 right_time = right.lastModified().toMSecsSinceEpoch();
    if (left_time != right_time) {
        return left_time > right_time;
    }
    // Length goes before text because sequence numbers are not padded: as text `_9` would beat
    // `_10`, but the longer name is the later one. The unnumbered first backup is the shortest and
    // comes last.
    if (left.fileName().size() != right.fileName().size()) {
        return left.fileName().size() > right.fileName().size();
    }
    // At equal length, plain text order is enough: the digits line up, so a greater name has the
    // later stamp or number.
    return left.fileName() > right.fileName();
}

}  // namespace

std::string settings_backup_file_name(std::string_view settings_file_name, std::int64_t time_ms, int sequence)
{
    // `completeBaseName` cuts at the last dot and `suffix` is what follows it, so
    // `my.settings.json` keeps `my.settings` before the stamp and `.json` after it.
    const QFileInfo settings(qt_text(settings_file_name));
    QString name = settings.completeBaseName() + QLatin1Char('_') +
                   QDateTime::fromMSecsSinceEpoch(time_ms).toString(QStringLiteral("yyyyMMdd_HHmmss"));
    if (sequence > 1) {
        name += QLatin1Char('_') + QString::number(sequence);
    }
    if (!settings.suffix().isEmpty()) {
        name += QLatin1Char('.') + settings.suffix();
    }
    return name.toStdString();
}

std::optional<std::string> create_settings_backup(const WallClock& clock, const std::optional<std::string>& settings_path)
{
    const QString source = QString::fromStdString(settings_path ? *settings_path : settings_file_path());
    // A missing file is a normal case, such as before the first save, and is not reported as an
    // error.
    if (!QFileInfo::exists(source)) {
        return std::nullopt;
    }
    const QString folder = backups_folder_for(source);
    const QString settings_name = QFileInfo(source).fileName();
    // Read once, so that all candidate names share one time stamp and differ only in their
    // sequence number.
    const std::int64_t time_ms = clock.now_ms();
    // Named in errors raised before a free target is known.
    const std::string first_choice =
        (folder + QLatin1Char('/') + QString::fromStdString(settings_backup_file_name(settings_name.toStdString(), time_ms)))
            .toStdString();

    // Copying reads the source, and reading a named pipe waits for a writer
    // that may never come: only a regular file is copied.
    if (!QFileInfo(source).isFile() || create_directory_path(folder.toStdString()).has_value()) {
        throw SettingsStoreError::backup_failed(first_choice);
    }
    const std::optional<QString> target = free_backup_path(folder, settings_name, time_ms);
    if (!target.has_value()) {
        throw SettingsStoreError::backup_failed(first_choice);
    }
    if (!copy_with_time_stamps(source, *target)) {
        throw SettingsStoreError::backup_failed(target->toStdString());
    }
    return target->toStdString();
}

std::vector<std::string> list_settings_backups(const std::optional<std::string>& root)
{
    const QDir folder(QString::fromStdString(backup_dir(root)));
    QFileInfoList backups;
    // Hidden files are included, folders are not. The list is empty when the folder does not
    // exist.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (is_backup_name(entry.fileName())) {
            backups.push_back(entry);
        }
    }
    std::sort(backups.begin(), backups.end(), newer_first);

    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(backups.size()));
    for (const QFileInfo& backup : backups) {
        paths.push_back(QDir::cleanPath(backup.absoluteFilePath()).toStdString());
    }
    return paths;
}

}  // namespace orv
