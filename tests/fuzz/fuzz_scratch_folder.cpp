/*
 * Keeps files in one temporary folder for the life of the process. instance() makes the folder on
 * first use, path_of() turns a relative name into a full path and makes the folders above it, and
 * write() goes through path_of() before it replaces the file's content.
 */
#include "fuzz_scratch_folder.h"

#include "fuzz_finding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orv::fuzz {

namespace {

QString qt_path(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ScratchFolder& ScratchFolder::instance()
{
    static ScratchFolder folder;
    return folder;
}

ScratchFolder::ScratchFolder()
{
    // Kept until the process ends: the folder's destructor removes it then.
    static QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("korvane-fuzz-XXXXXX")));
    // Checked before the path is taken, so later writes start from a folder that exists.
    expect(folder.isValid(), "cannot make the scratch folder");
    root_ = folder.path().toStdString();
}

std::string ScratchFolder::path_of(std::string_view relative) const
{
    const QString path = QDir(qt_path(root_)).filePath(qt_path(relative));
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path.toStdString();
}

std::string ScratchFolder::write(std::string_view relative, const std::uint8_t* data, std::size_t size) const
{
    const std::string path = path_of(relative);
    QFile file(QString::fromStdString(path));
    expect(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write into the scratch folder");
    const auto length = static_cast<qint64>(size);
    // An empty input needs no write, because opening with Truncate has already left an empty file.
    expect(size == 0 || file.write(reinterpret_cast<const char*>(data), length) == length,
           "cannot write into the scratch folder");
    return path;
}

}  // namespace orv::fuzz
