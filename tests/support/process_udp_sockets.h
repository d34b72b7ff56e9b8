#pragma once

#include <QHostAddress>
#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

namespace orv::test {

// One UDP socket a process holds, as the kernel sees it: the local address
// and port it is bound to (0.0.0.0 or :: when bound to every address).
struct OpenUdpSocket {
    QHostAddress address;
    quint16 port = 0;
    quint64 inode = 0;  // the kernel's name of the socket, unique while it is open

    // Reachable from this machine only.
    bool on_loopback() const { return address.isLoopback(); }
    std::string text() const;
};

// The UDP sockets process `pid` holds open, read from the kernel's socket
// tables, so the answer is the system's rather than what the program says of
// itself. Nothing where the system keeps no such tables (everywhere but
// Linux) or the process cannot be inspected.
std::optional<std::vector<OpenUdpSocket>> open_udp_sockets(qint64 pid);

// The same for this test program.
std::optional<std::vector<OpenUdpSocket>> own_open_udp_sockets();

// The sockets of `after` that `before` did not hold (by inode).
std::vector<OpenUdpSocket> sockets_added(const std::vector<OpenUdpSocket>& before,
                                         const std::vector<OpenUdpSocket>& after);

}  // namespace orv::test
