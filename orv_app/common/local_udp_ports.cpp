#include "common/local_udp_ports.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace orv {

namespace {

// One table of /proc/net/udp or udp6: a heading line, then one socket per
// line whose second column is the local "address:port", the port in hex.
std::optional<bool> table_lists_port(const char* path, std::uint16_t port)
{
    QFile table(QString::fromLatin1(path));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QList<QByteArray> columns = lines[index].simplified().split(' ');
        if (columns.size() < 2) {
            continue;
        }
        const QByteArray& local = columns[1];
        const qsizetype colon = local.lastIndexOf(':');
        bool ok = false;
        if (colon >= 0 && local.mid(colon + 1).toUInt(&ok, 16) == port && ok) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<bool> local_udp_port_in_use(std::uint16_t port)
{
#if defined(Q_OS_LINUX)
    const std::optional<bool> ipv4 = table_lists_port("/proc/net/udp", port);
    if (ipv4 == true) {
        return true;
    }
    const std::optional<bool> ipv6 = table_lists_port("/proc/net/udp6", port);
    if (ipv6 == true) {
        return true;
    }
    if (!ipv4 && !ipv6) {
        return std::nullopt;
    }
    return false;
#else
    (void)port;
    return std::nullopt;
#endif
}

}  // namespace orv
