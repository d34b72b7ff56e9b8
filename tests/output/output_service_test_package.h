#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace orv::test {

// A throw-away folder laid out like an application package, for discovery and
// process tests. Relative paths use "/" and are created with their parents.
class TestPackage {
public:
    TestPackage() : root_dir_(temp_.filePath(QStringLiteral("app"))) { QDir().mkpath(root_dir_); }

    bool valid() const { return temp_.isValid(); }
    // The application's package folder; its parent holds a possible sibling.
    std::string root() const { return native(root_dir_); }
    // A path inside the temporary folder, outside the package.
    QString outside(const QString& relative) const { return temp_.filePath(relative); }
    QString path(const QString& relative) const { return QDir(root_dir_).filePath(relative); }

    static std::string native(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

    static bool write_file(const QString& path, const QByteArray& content = {}, bool executable = false)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
            return false;
        }
        file.close();
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (executable) {
            permissions |= QFileDevice::ExeOwner;
        }
        return file.setPermissions(permissions);
    }

    static QByteArray read_file(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir temp_;
    QString root_dir_;
};

}  // namespace orv::test
