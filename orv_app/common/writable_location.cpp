/*
 * Decides by trial where files can be written: a folder that need not exist yet is traced up to
 * its nearest existing ancestor, and a temporary file is opened there. The fallback is returned as
 * given, without a probe of its own.
 */
#include "common/writable_location.h"

#include "common/qt_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace orv {
namespace {

QString nearest_existing_folder(const QString& folder)
{
    QString candidate = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo(candidate).exists()) {
        const QString parent = QFileInfo(candidate).path();
        // A root is its own parent, so without this check a root that does not exist would loop
        // forever.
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
    // The walk also stops at a plain file, beneath which no folder could be created.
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

std::string writable_or(const std::string& folder, const std::string& fallback)
{
    return folder_accepts_writes(folder) ? folder : fallback;
}

}  // namespace orv
