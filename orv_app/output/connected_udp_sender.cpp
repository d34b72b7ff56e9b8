#include "output/connected_udp_sender.h"

#include "common/ipv4_host_resolver.h"

#include <QNetworkProxy>
#include <QUdpSocket>

namespace orv {

namespace {

// An empty text when the socket may connect as it is: bound to the loopback
// address when asked to and the target is on this machine, else left for the
// system to bind when it connects.
std::string bind_local_end(QUdpSocket& socket, LocalEnd local_end, const QHostAddress& target)
{
    if (local_end != LocalEnd::loopback_for_local_target || !target.isLoopback()) {
        return {};
    }
    const QHostAddress loopback(target.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::LocalHostIPv6
                                                                                   : QHostAddress::LocalHost);
    return socket.bind(loopback, 0) ? std::string() : socket.errorString().toStdString();
}

}  // namespace

ConnectedUdpSender::ConnectedUdpSender(LocalEnd local_end) : local_end_(local_end) {}

ConnectedUdpSender::~ConnectedUdpSender() = default;

std::optional<std::string> ConnectedUdpSender::connect_to(const QHostAddress& address, quint16 port)
{
    close();
    // A connected socket would send to port 0 (where sending to it unconnected
    // is refused), and a null address would start a host name lookup.
    if (address.isNull()) {
        return "no address to send to";
    }
    if (port == 0) {
        return "port 0 is no destination";
    }
    address_ = address;
    port_ = port;
    return open_socket();
}

std::optional<std::string> ConnectedUdpSender::connect_to_host(std::string_view host, quint16 port)
{
    if (connected() && !host_.empty() && host == host_ && port == port_) {
        return std::nullopt;
    }
    close();
    const Ipv4HostResolution resolution = resolve_ipv4_host(std::string(host));
    if (!resolution.address) {
        return resolution.error;
    }
    if (auto error = connect_to(*resolution.address, port)) {
        return error;
    }
    host_ = host;
    return std::nullopt;
}

std::optional<std::string> ConnectedUdpSender::open_socket()
{
    socket_ = std::make_unique<QUdpSocket>();
    // The target is on this machine or the local network, never behind a
    // proxy; skipping the proxy lookup keeps the connect synchronous.
    socket_->setProxy(QNetworkProxy::NoProxy);
    if (const std::string error = bind_local_end(*socket_, local_end_, address_); !error.empty()) {
        close();
        return error;
    }
    // For UDP this only records the target in the system: with an address and
    // no proxy it completes before returning.
    socket_->connectToHost(address_, port_, QIODevice::WriteOnly);
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        const std::string error = socket_->errorString().toStdString();
        close();
        return error;
    }
    return std::nullopt;
}

std::optional<std::string> ConnectedUdpSender::send(QByteArrayView datagram)
{
    if (!connected()) {
        return "not connected";
    }
    if (write_whole(datagram)) {
        return std::nullopt;
    }
    // The failure may be the report of an earlier datagram that nobody took.
    // Reporting it used it up, so the same socket tries again (on Windows, Qt
    // closes the socket over such a report; then this is skipped).
    if (connected() && write_whole(datagram)) {
        return std::nullopt;
    }
    // A second report may have come in meanwhile. A new socket has sent
    // nothing and so has nothing to be told: its failure is this datagram's.
    if (auto error = open_socket()) {
        return error;
    }
    if (write_whole(datagram)) {
        return std::nullopt;
    }
    return socket_->errorString().toStdString();
}

bool ConnectedUdpSender::write_whole(QByteArrayView datagram)
{
    return socket_->write(datagram.data(), datagram.size()) == datagram.size();
}

bool ConnectedUdpSender::connected() const
{
    return socket_ && socket_->isValid() && socket_->state() == QAbstractSocket::ConnectedState;
}

void ConnectedUdpSender::close()
{
    host_.clear();
    if (socket_) {
        socket_->close();
        socket_.reset();
    }
}

}  // namespace orv
