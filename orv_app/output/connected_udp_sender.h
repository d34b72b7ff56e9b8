#pragma once

#include <QByteArrayView>
#include <QHostAddress>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QUdpSocket;

namespace orv {

// Where the sending socket's own end is.
enum class LocalEnd {
    // The system picks the address (the one its route to the target leaves
    // from) and the port when the socket connects.
    system_choice,
    // Bound to the loopback address first when the target is on this machine,
    // so the socket opens no port to the network.
    loopback_for_local_target,
};

// Sends datagrams to one target over a connected UDP socket: the route is
// looked up once when connecting, not for every datagram, and a send copies
// nothing. The socket is connected before connect_to returns; no event loop
// is needed at any point.
// A connected socket hears of an earlier datagram that found no listener (ICMP
// port unreachable) through the failure of a later send, which then sends
// nothing. An unconnected socket is never told and sends every datagram into
// the void; send keeps that behaviour, so a program that is not listening yet
// (restarting, not started) never turns into a failure, and its first
// datagram after it starts listening arrives.
// Threading: used on one thread only.
class ConnectedUdpSender {
public:
    explicit ConnectedUdpSender(LocalEnd local_end);
    ~ConnectedUdpSender();
    ConnectedUdpSender(const ConnectedUdpSender&) = delete;
    ConnectedUdpSender& operator=(const ConnectedUdpSender&) = delete;

    // Connects to `address`:`port` with a new socket, closing any earlier one.
    // The reason when no connected socket results.
    std::optional<std::string> connect_to(const QHostAddress& address, quint16 port);
    // The same for a target given as text, an IPv4 address or a host name: it
    // is resolved and connected only when it differs from the last one that
    // connected, or after a close or a failure.
    std::optional<std::string> connect_to_host(std::string_view host, quint16 port);
    // Sends `datagram` as one datagram to the connected target. The reason
    // when it could not be sent; the socket stays connected for the next send.
    std::optional<std::string> send(QByteArrayView datagram);
    bool connected() const;
    void close();

private:
    std::optional<std::string> open_socket();
    bool write_whole(QByteArrayView datagram);

    LocalEnd local_end_;
    QHostAddress address_;
    quint16 port_ = 0;
    std::string host_;  // as given to connect_to_host; empty otherwise
    std::unique_ptr<QUdpSocket> socket_;
};

}  // namespace orv
