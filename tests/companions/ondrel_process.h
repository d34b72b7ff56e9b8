#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace orv::ondrel::test {

using namespace std::chrono_literals;

// What the server prints once its event socket is bound, before the port.
inline const QByteArray LISTENING = "listening for events on 127.0.0.1:";

// `count` distinct UDP ports on 127.0.0.1 that were free a moment ago: each
// bound to port 0 (all at once, so they differ), read, released.
std::vector<std::uint16_t> free_udp_ports(std::size_t count);

// The built Ondrel, started for one test and killed if the test leaves it
// running. Output is collected as it arrives.
class OndrelProcess {
public:
    explicit OndrelProcess(const QStringList& arguments, const QString& program = QString::fromUtf8(ONDREL_PATH),
                           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~OndrelProcess();
    OndrelProcess(const OndrelProcess&) = delete;
    OndrelProcess& operator=(const OndrelProcess&) = delete;

    // Waits (bounded) until standard output holds `marker`.
    bool wait_for_output(const QByteArray& marker, std::chrono::milliseconds limit = 10s);
    // Waits (bounded) for the program to end.
    bool wait_for_exit(std::chrono::milliseconds limit);
    bool running() const;

    QByteArray standard_output();
    QByteArray standard_error();
    QProcess& process() { return process_; }

private:
    void collect();

    QProcess process_;
    QByteArray out_;
    QByteArray err_;
};

// The options every server test starts with: its own event and status ports.
QStringList server_arguments(std::uint16_t event_port, std::uint16_t status_port);

// Sends each text as one datagram to 127.0.0.1:`port`.
void send_datagrams(std::uint16_t port, const std::vector<QByteArray>& datagrams);

// Waits (bounded) until the file holds `count` complete lines; returns the
// lines it found.
std::vector<std::string> wait_for_lines(const QString& path, std::size_t count, std::chrono::milliseconds limit = 10s);

}  // namespace orv::ondrel::test
