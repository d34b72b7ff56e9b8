#include "telemetry/telemetry_relay.h"

#include "common/ipv4_host_resolver.h"

#include <QNetworkProxy>
#include <QUdpSocket>

namespace orv {

namespace {

constexpr int MAX_UDP_PORT = 65535;

TelemetryRelayResult relay_failed(const std::string& error)
{
    return TelemetryRelayResult{false, "relay failed: " + error};
}

}  // namespace

TelemetryRelay::TelemetryRelay() : socket_(std::make_unique<QUdpSocket>())
{
    // The target is a telemetry tool on this machine or the local network,
    // never reached through a proxy; skipping the proxy lookup keeps each
    // forward cheap.
    socket_->setProxy(QNetworkProxy::NoProxy);
}

TelemetryRelay::~TelemetryRelay() = default;

TelemetryRelayResult TelemetryRelay::forward(QByteArrayView datagram, const std::string& host,
                                             int port)
{
    if (!socket_) {
        return relay_failed("the relay socket is closed");
    }
    if (port < 0 || port > MAX_UDP_PORT) {
        return relay_failed("port " + std::to_string(port) + " is outside 0 to 65535");
    }
    const Ipv4HostResolution target = resolve_ipv4_host(host);
    if (!target.address) {
        return relay_failed(target.error);
    }
    const qint64 sent = socket_->writeDatagram(datagram.data(), datagram.size(), *target.address,
                                               static_cast<quint16>(port));
    if (sent < 0) {
        return relay_failed(socket_->errorString().toStdString());
    }
    return TelemetryRelayResult{true, "relay forwarded " + std::to_string(sent) + " bytes to "
                                          + host + ":" + std::to_string(port)};
}

void TelemetryRelay::close()
{
    if (socket_) {
        socket_->close();
        socket_.reset();
    }
}

}  // namespace orv
