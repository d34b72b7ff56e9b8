#include "common/platform_paths.h"

#include "common/qt_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <system_error>

namespace orv {

std::string package_directory()
{
    if (QCoreApplication::instance() == nullptr) {
        return QDir::currentPath().toStdString();
    }
    return QCoreApplication::applicationDirPath().toStdString();
}

std::string executable_file_name(std::string_view base)
{
    std::string name(base);
    name += EXECUTABLE_SUFFIX;
    return name;
}

std::filesystem::path to_filesystem_path(const std::string& utf8_path)
{
    const QString path = QString::fromStdString(utf8_path);
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    // Qt spells file names in the local 8-bit encoding on Unix; do the same so
    // both APIs agree on every name.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

std::optional<std::string> create_directory_path(const std::string& utf8_path)
{
    // The standard library reports the system's reason for a failure, which
    // QDir::mkpath does not.
    std::error_code error;
    const std::filesystem::path path = to_filesystem_path(utf8_path);
    std::filesystem::create_directories(path, error);
    if (error) {
        return error.message();
    }
    if (!std::filesystem::is_directory(path, error)) {
        return std::make_error_code(std::errc::not_a_directory).message();
    }
    return std::nullopt;
}

std::string user_runtime_directory()
{
#ifdef Q_OS_WIN
    // Qt's runtime location on Windows is the home folder; %TEMP% is the
    // user's own folder for passing files.
    return QDir::tempPath().toStdString();
#else
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
#endif
}

PrivateDirectoryResult create_private_directory(const std::string& parent, std::string_view name_prefix)
{
    // QTemporaryDir makes the folder with mkdir (mode 0700 on Unix), which
    // never follows or reuses an existing name.
    QTemporaryDir folder(QDir(QString::fromStdString(parent)).filePath(qt_text(name_prefix) + QStringLiteral("XXXXXX")));
    if (!folder.isValid()) {
        return {false, {}, folder.errorString().toStdString()};
    }
    folder.setAutoRemove(false);
    return {true, QDir::toNativeSeparators(folder.path()).toStdString(), {}};
}

std::string join_native_path(const std::string& folder, std::string_view name)
{
    const QString joined = QDir(QString::fromStdString(folder)).filePath(qt_text(name));
    return QDir::toNativeSeparators(joined).toStdString();
}

}  // namespace orv
