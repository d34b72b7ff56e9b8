/*
 * Runs the built server as a child process for the tests and talks to it over loopback UDP. A test
 * picks free ports, starts the process with them, waits for a marker in its output, sends
 * datagrams and then polls a file for the lines they cause. Every wait has a time limit and
 * reports failure through its result, so the caller has to check it.
 */
#include "ondrel_process.h"

#include <QFile>
#include <QHostAddress>
#include <QThread>
#include <QUdpSocket>

#include <memory>

namespace orv::ondrel::test {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Binding to port 0 lets the system choose. The sockets stay open until all are bound, so no port
// is handed out twice, and they close on return so that the server can bind the ports itself.
std::vector<std::uint16_t> free_udp_ports(std::size_t count)
{
    std::vector<std::unique_ptr<QUdpSocket>> sockets;
    std::vector<std::uint16_t> ports;
    for (std::size_t index = 0; index < count; ++index) {
        sockets.push_back(std::make_unique<QUdpSocket>());
        sockets.back()->bind(QHostAddress(QHostAddress::LocalHost), 0);
        ports.push_back(sockets.back()->localPort());
    }
    return ports;
}

OndrelProcess::OndrelProcess(const QStringList& arguments, const QString& program,
                             const QProcessEnvironment& environment)
{
    process_.setProcessEnvironment(environment);
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.start(program, arguments);
    process_.waitForStarted(5000);
}

OndrelProcess::~OndrelProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

// Each read returns only what is new, so it is appended. Text that arrived during one wait stays
// available to later waits and to the accessors.
void OndrelProcess::collect()
{
    out_ += process_.readAllStandardOutput();
    err_ += process_.readAllStandardError();
}

// Searches all output so far, so a marker split between two reads or printed before the call is
// still found.
bool OndrelProcess::wait_for_output(const QByteArray& marker, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        collect();
        if (out_.contains(marker)) {
            return true;
        }
        if (process_.state() == QProcess::NotRunning) {
            // The process may have written its last output between the read above and its exit, so
            // read once more before giving up.
            collect();
            return out_.contains(marker);
        }
        process_.waitForReadyRead(20);
    }
    return false;
}

bool OndrelProcess::wait_for_exit(std::chrono::milliseconds limit)
{
    // waitForFinished returns false for a process that has already ended, hence the check of the
    // state first.
    const bool finished = process_.state() == QProcess::NotRunning ||
                          process_.waitForFinished(static_cast<int>(limit.count()));
    collect();
    return finished;
}

bool OndrelProcess::running() const
{
    return process_.state() != QProcess::NotRunning;
}

QByteArray OndrelProcess::standard_output()
{
    collect();
    return out_;
}

QByteArray OndrelProcess::standard_error()
{
    collect();
    return err_;
}

QStringList server_arguments(std::uint16_t event_port, std::uint16_t status_port)
{
    return {"--event-port", QString::number(event_port), "--status-port", QString::number(status_port)};
}

void send_datagrams(std::uint16_t port, const std::vector<QByteArray>& datagrams)
{
    QUdpSocket socket;
    for (const QByteArray& datagram : datagrams) {
        socket.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), port);
        // A short pause keeps a burst inside the receiver's socket buffer.
        QThread::msleep(1);
    }
}

// Reads the whole file again on each pass, and a file that does not exist yet counts as having no
// lines. When time runs out it returns the lines it has, so the caller must check the count.
std::vector<std::string> wait_for_lines(const QString& path, std::size_t count, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    std::vector<std::string> lines;
    while (Clock::now() < deadline) {
        QFile file(path);
        lines.clear();
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            for (const QByteArray& line : content.split('\n')) {
                if (!line.isEmpty()) {
                    lines.push_back(line.toStdString());
                }
            }
            // A last line without its line feed is still being written.
            if (!content.isEmpty() && !content.endsWith('\n')) {
                lines.pop_back();
            }
        }
        if (lines.size() >= count) {
            return lines;
        }
        QThread::msleep(10);
    }
    return lines;
}

}  // namespace orv::ondrel::test
