/*
 * Finds the UDP sockets a Linux process holds by joining two views of /proc: the socket inodes
 * behind the process's descriptors, and the rows of its udp and udp6 tables. The tables cover a
 * whole network namespace rather than one process, so a row counts only when its inode is among
 * the owned ones. Matching rows have their address and port decoded from hex. Two lists taken at
 * different times can then be compared by inode to see what was opened in between.
 */
#include "support/process_udp_sockets.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

namespace orv::test {

#ifdef Q_OS_LINUX
namespace {

// The inodes behind the process's "socket:[inode]" descriptors.
std::optional<std::set<quint64>> socket_inodes(const std::filesystem::path& process_folder)
{
    std::error_code error;
    std::filesystem::directory_iterator descriptors(process_folder / "fd", error);
    // Nullopt means the folder could not be read, which the caller must be able to tell from an
    // empty set, a process without sockets.
    if (error) {
        return std::nullopt;
    }
    std::set<quint64> inodes;
    const std::string prefix = "socket:[";
    for (const std::filesystem::directory_entry& entry : descriptors) {
        // A descriptor may close between the listing and this read; the failed read sets the error
        // and the entry is skipped.
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.starts_with(prefix) && target.ends_with(']')) {
            bool ok = false;
            // Cuts out the digits between the brackets: "socket:[12345]" has 14 characters, less 8
            // for the prefix and 1 for the bracket leaves 5.
            const quint64 inode = QByteArray::fromStdString(target.substr(prefix.size(), target.size() - prefix.size() - 1))
                                      .toULongLong(&ok);
            if (ok) {
                inodes.insert(inode);
            }
        }
    }
    return inodes;
}

// The kernel prints each 32-bit word of an address as a number in the host's
// byte order; copying the number back gives the address's bytes.
std::optional<QHostAddress> table_address(const QByteArray& hex)
{
    if (hex.size() != 8 && hex.size() != 32) {
        return std::nullopt;
    }
    std::array<quint8, 16> bytes{};
    for (qsizetype word = 0; word < hex.size() / 8; ++word) {
        bool ok = false;
        const quint32 value = hex.mid(word * 8, 8).toUInt(&ok, 16);
        if (!ok) {
            return std::nullopt;
        }
        std::memcpy(bytes.data() + word * 4, &value, sizeof(value));
    }
    if (hex.size() == 8) {
        // This constructor takes a number in host order, so 7F 00 00 01 must become 0x7F000001
        // first.
        return QHostAddress(qFromBigEndian<quint32>(bytes.data()));
    }
    return QHostAddress(bytes.data());
}

// One of /proc/<pid>/net/udp or udp6: a heading line, then a socket a line:
// "sl local_address rem_address st queues timers retransmits uid timeout inode ...".
void read_table(const QString& path, const std::set<quint64>& owned, std::vector<OpenUdpSocket>& sockets)
{
    QFile table(path);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (qsizetype index = 1; index < lines.size(); ++index) {
        // Collapsing the padding keeps each column at a fixed index; the empty piece after the
        // last newline has too few columns and is dropped.
        const QList<QByteArray> columns = lines[index].simplified().split(' ');
        if (columns.size() < 10) {
            continue;
        }
        const quint64 inode = columns[9].toULongLong();
        const QList<QByteArray> local = columns[1].split(':');
        if (!owned.contains(inode) || local.size() != 2) {
            continue;
        }
        const std::optional<QHostAddress> address = table_address(local[0]);
        bool ok = false;
        // Unlike the address, the port is a plain hex number: 1F90 is 8080.
        const auto port = static_cast<quint16>(local[1].toUInt(&ok, 16));
        if (address && ok) {
            sockets.push_back(OpenUdpSocket{*address, port, inode});
        }
    }
}

}  // namespace
#endif

std::string OpenUdpSocket::text() const
{
    return address.toString().toStdString() + ":" + std::to_string(port);
}

std::optional<std::vector<OpenUdpSocket>> open_udp_sockets(qint64 pid)
{
#ifdef Q_OS_LINUX
    const QString process_folder = QStringLiteral("/proc/") + QString::number(pid);
    // The inodes are collected before the tables are read, so a socket opened in between is left
    // out.
    const std::optional<std::set<quint64>> owned = socket_inodes(QFile::encodeName(process_folder).toStdString());
    if (!owned) {
        return std::nullopt;
    }
    std::vector<OpenUdpSocket> sockets;
    read_table(process_folder + QStringLiteral("/net/udp"), *owned, sockets);
    read_table(process_folder + QStringLiteral("/net/udp6"), *owned, sockets);
    return sockets;
#else
    static_cast<void>(pid);
    return std::nullopt;
#endif
}

std::optional<std::vector<OpenUdpSocket>> own_open_udp_sockets()
{
    return open_udp_sockets(QCoreApplication::applicationPid());
}

std::vector<OpenUdpSocket> sockets_added(const std::vector<OpenUdpSocket>& before,
                                         const std::vector<OpenUdpSocket>& after)
{
    std::vector<OpenUdpSocket> added;
    for (const OpenUdpSocket& socket : after) {
        // Matching by inode rather than address means a socket reopened on the same port under a
        // new inode counts as added.
        const bool known = std::any_of(before.begin(), before.end(),
                                       [&socket](const OpenUdpSocket& old) { return old.inode == socket.inode; });
        if (!known) {
            added.push_back(socket);
        }
    }
    return added;
}

}  // namespace orv::test
