/*
 * Decides whether files can be kept beside the program or belong in the user's data folder. One
 * test compares the folder's text with the system install prefixes; the other creates a temporary
 * file in the nearest folder that exists. The portable check joins the two and skips the probe
 * once a prefix matches. No state is kept, so each call looks at the disk and environment afresh.
 */
#include "common/writable_location.h"

#include "common/qt_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtGlobal>

namespace orv {
namespace {

// Works on the text alone without touching the disk, so folders that do not exist compare too, and
// Windows rules can be applied on any host.
QString comparable_path(const std::string& path, bool windows_paths)
{
    QString text = QString::fromStdString(path);
    if (windows_paths) {
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    return QDir::cleanPath(text);
}

QString nearest_existing_folder(const QString& folder)
{
    QString candidate = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo(candidate).exists()) {
        const QString parent = QFileInfo(candidate).path();
        // A root is its own parent, so without this stop a missing root, such as an absent drive,
        // would loop forever.
        if (parent == candidate) {
            break;
        }
        candidate = parent;
    }
    return candidate;
}

}  // namespace

bool folder_accepts_writes(const std::string& folder)
{
    const QString existing = nearest_existing_folder(QString::fromStdString(folder));
    // The nearest existing entry can be a plain file, below which no folder could be made.
    if (!QFileInfo(existing).isDir()) {
        return false;
    }
    QTemporaryFile probe(QDir(existing).filePath(QStringLiteral(".korvane-write-probe-XXXXXX")));
    return probe.open();  // removed again when `probe` goes
}

std::string user_data_location()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {  // no home folder known: keep the files somewhere the player owns
        base = QDir::homePath();
    }
    return QDir::cleanPath(base + QLatin1Char('/') + qt_text(USER_DATA_LOCATION_NAME)).toStdString();
}

SystemPrefixes host_system_prefixes()
{
#ifdef Q_OS_WIN
    SystemPrefixes prefixes{{}, true};
    // ProgramW6432 names the 64-bit folder also to a 32-bit process, whose
    // ProgramFiles is the (x86) one.
    for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        const QString folder = qEnvironmentVariable(variable);
        if (!folder.isEmpty()) {
            prefixes.folders.push_back(folder.toStdString());
        }
    }
    if (prefixes.folders.empty()) {
        prefixes.folders = {"C:/Program Files", "C:/Program Files (x86)"};
    }
    return prefixes;
#else
    return SystemPrefixes{{"/usr", "/opt"}, false};
#endif
}

bool in_system_install(const std::string& folder, const SystemPrefixes& prefixes)
{
    const Qt::CaseSensitivity letter_case = prefixes.windows_paths ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString path = comparable_path(folder, prefixes.windows_paths);
    for (const std::string& prefix_text : prefixes.folders) {
        const QString prefix = comparable_path(prefix_text, prefixes.windows_paths);
        // An empty prefix would turn into "/" below and match every absolute path.
        if (prefix.isEmpty()) {
            continue;
        }
        // The added slash keeps matches to whole components: "/usr" is tested as "/usr/", which
        // "/usr2/lib" does not start with. A root prefix already ends in one and must not get a
        // second.
        if (path.compare(prefix, letter_case) == 0
            || path.startsWith(prefix.endsWith(QLatin1Char('/')) ? prefix : prefix + QLatin1Char('/'), letter_case)) {
            return true;
        }
    }
    return false;
}

bool portable_folder_accepts_writes(const std::string& folder)
{
    // The system install is asked first: it needs no probe file in a folder
    // Korvane will not use.
    return !in_system_install(folder) && folder_accepts_writes(folder);
}

}  // namespace orv
