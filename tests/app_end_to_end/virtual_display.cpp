/*
 * Runs an Xvfb server for a test and learns its display name. start() finds the program, launches
 * it, reads the display number from its standard output and turns it into the name; a failure
 * comes back as text. The destructor ends the server if it is still running.
 */
#include "app_end_to_end/virtual_display.h"

#include <QStandardPaths>
#include <QStringList>

namespace orv::test {

VirtualDisplay::~VirtualDisplay()
{
    if (server_.state() != QProcess::NotRunning) {
        // Terminate comes first so that the server can shut down in order; kill follows only after
        // five seconds without an exit.
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(2000);
        }
    }
}

QString VirtualDisplay::start(std::chrono::milliseconds limit)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        return QStringLiteral("Xvfb is not installed");
    }
    // -displayfd: the server chooses an unused display and writes its number
    // to standard output only once it accepts connections.
    const QString geometry = QStringLiteral("%1x%2x24").arg(WIDTH).arg(HEIGHT);
    server_.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), geometry, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(5000)) {
        return QStringLiteral("Xvfb did not start: ") + server_.errorString();
    }
    QByteArray output;
    const int limit_ms = static_cast<int>(limit.count());
    // The number may come in pieces, so output is collected up to the newline; a wait that fails
    // or times out ends the loop.
    while (!output.contains('\n') && server_.waitForReadyRead(limit_ms)) {
        output += server_.readAllStandardOutput();
    }
    const QByteArray number = output.trimmed();
    if (number.isEmpty()) {
        return QStringLiteral("Xvfb reported no display: ") + QString::fromLocal8Bit(server_.readAllStandardError());
    }
    // Output "99" plus a newline is trimmed to 99 and gives ":99".
    name_ = QLatin1Char(':') + QString::fromLatin1(number);
    return {};
}

}  // namespace orv::test
