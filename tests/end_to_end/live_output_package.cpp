/*
 * Builds a temporary folder with the server program copied into it, and polls a log file for
 * expected text. The constructor does the installation and turns a failed step into a message, so
 * a caller checks error() before using root(). The folder belongs to the QTemporaryDir member and
 * is removed with the object.
 */
#include "end_to_end/live_output_package.h"

#include "common/platform_paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

namespace orv::test {

namespace {

// Where the output runtime's discovery looks first for the server.
constexpr const char* RUNTIME_FOLDER = "runtime";
constexpr const char* SERVER_NAME = "Ondrel";
constexpr unsigned long FILE_POLL_INTERVAL_MS = 5;

bool file_contains(const QString& path, const QByteArray& text)
{
    // A file that does not exist yet fails to open and counts as not containing the text, so
    // waiting can begin before the server creates it.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

}  // namespace

LiveOutputPackage::LiveOutputPackage(const std::string& server_program)
{
    error_ = temp_.isValid() ? install_server(server_program) : "cannot create a temporary package folder";
}

std::string LiveOutputPackage::root() const
{
    return QDir::toNativeSeparators(temp_.path()).toStdString();
}

std::string LiveOutputPackage::install_server(const std::string& server_program) const
{
    const QDir package(temp_.path());
    if (!package.mkpath(QString::fromUtf8(RUNTIME_FOLDER))) {
        return "cannot create the package's runtime folder";
    }
    const QString target = package.filePath(QString::fromUtf8(RUNTIME_FOLDER) + QLatin1Char('/') +
                                            QString::fromStdString(executable_file_name(SERVER_NAME)));
    if (!QFile::copy(QString::fromStdString(server_program), target)) {
        return "cannot copy the output server '" + server_program + "' into the package";
    }
    if (!QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        return "cannot make the packaged output server executable";
    }
    return {};
}

bool wait_for_text_in_file(const std::string& path, const std::string& text, int timeout_ms)
{
    const QString file_path = QString::fromStdString(path);
    const QByteArray wanted = QByteArray::fromStdString(text);
    QElapsedTimer waited;
    waited.start();
    while (!file_contains(file_path, wanted)) {
        // Checked after the read, so the file is looked at once even with a timeout of 0.
        if (waited.elapsed() > timeout_ms) {
            return false;
        }
        QThread::msleep(FILE_POLL_INTERVAL_MS);
    }
    return true;
}

}  // namespace orv::test
