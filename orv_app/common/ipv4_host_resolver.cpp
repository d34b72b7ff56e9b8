#include "common/ipv4_host_resolver.h"

#include <QAbstractSocket>
#include <QHostInfo>
#include <QList>
#include <QString>

namespace orv {

namespace {

std::optional<QHostAddress> first_ipv4_address(const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            return address;
        }
    }
    return std::nullopt;
}

bool is_localhost_name(const QString& host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive);
}

}  // namespace

Ipv4HostResolution resolve_ipv4_host(const std::string& host)
{
    const QString host_text = QString::fromStdString(host);
    QHostAddress literal;
    if (literal.setAddress(host_text)) {
        if (literal.protocol() == QAbstractSocket::IPv4Protocol) {
            return {literal, {}};
        }
        return {std::nullopt, "not an IPv4 address: " + host};
    }

    if (is_localhost_name(host_text)) {
        return {QHostAddress(QHostAddress::LocalHost), {}};
    }

    const QHostInfo info = QHostInfo::fromName(host_text);
    if (info.error() != QHostInfo::NoError) {
        return {std::nullopt, info.errorString().toStdString()};
    }
    if (auto address = first_ipv4_address(info.addresses())) {
        return {address, {}};
    }
    return {std::nullopt, "no IPv4 address for host " + host};
}

}  // namespace orv
