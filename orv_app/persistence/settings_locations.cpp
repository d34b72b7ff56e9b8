/*
 * Derives each settings path from one root by appending fixed names: root, then user_data, then
 * the settings file or the backup folder. A given root is used without any check; without one, the
 * program's folder or the player's data location is chosen.
 */
#include "persistence/settings_locations.h"

#include "common/platform_paths.h"
#include "common/qt_text.h"
#include "common/writable_location.h"

#include <QDir>
#include <QString>

namespace orv {
namespace {

// Cleaning the path drops doubled slashes, so a folder given as "/opt/orv/" still yields
// "/opt/orv/user_data".
std::string join(const std::string& folder, std::string_view name)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(QString::fromStdString(folder)) + QLatin1Char('/') + qt_text(name))
        .toStdString();
}

std::string root_or_program_directory(const std::optional<std::string>& root)
{
    return root.has_value() ? *root : settings_root_for(app_root_dir());
}

}  // namespace

std::string app_root_dir()
{
    return QDir::cleanPath(QString::fromStdString(package_directory())).toStdString();
}

std::string settings_root_for(const std::string& program_dir)
{
    // The test is made on user_data itself, but its parent is returned, because user_data_dir
    // appends that name again.
    return portable_folder_accepts_writes(join(program_dir, SETTINGS_DIR_NAME)) ? program_dir : user_data_location();
}

std::string user_data_dir(const std::optional<std::string>& root)
{
    return join(root_or_program_directory(root), SETTINGS_DIR_NAME);
}

std::string settings_file_path(const std::optional<std::string>& root)
{
    return join(user_data_dir(root), SETTINGS_FILE_NAME);
}

std::string backup_dir(const std::optional<std::string>& root)
{
    return join(user_data_dir(root), BACKUP_DIR_NAME);
}

std::string display_path(const std::string& path)
{
    return QDir::toNativeSeparators(QString::fromStdString(path)).toStdString();
}

}  // namespace orv
