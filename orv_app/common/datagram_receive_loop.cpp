#include "common/datagram_receive_loop.h"

#include "common/ipv4_host_resolver.h"
#include "common/udp_port_range.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QString>

#include <algorithm>

namespace orv {

namespace {

constexpr int MAX_DATAGRAM_BYTES = 65535;

DatagramSender describe_sender(const QHostAddress& address, quint16 port)
{
    // A dual-stack socket reports IPv4 senders as mapped IPv6 addresses; the
    // consumers expect the plain dotted form.
    bool is_ipv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&is_ipv4);
    const QString text = is_ipv4 ? QHostAddress(ipv4).toString() : address.toString();
    return DatagramSender{text.toStdString(), static_cast<int>(port)};
}

}  // namespace

DatagramReceiveLoop::DatagramReceiveLoop(const DatagramReceiverConfig& config,
                                         const std::atomic<bool>& stop_requested,
                                         ReceiverEventQueue& queue)
    : config_(config), stop_requested_(stop_requested), queue_(queue)
{
}

void DatagramReceiveLoop::run()
{
    if (const auto failure = bind_socket()) {
        queue_.push(ReceiverEvent::make_error(config_.texts.start_failed_prefix + *failure,
                                              now_seconds()));
        socket_.close();
        return;
    }
    const std::string bound = socket_.localAddress().toString().toStdString() + ":"
                              + std::to_string(socket_.localPort());
    queue_.push(ReceiverEvent::make_status(config_.texts.listening_prefix + bound, now_seconds()));

    if (receive_until_stopped()) {
        // Datagrams that reached the socket before the stop was asked for are
        // still delivered, ahead of the stopped notice. Errors now are the
        // stop's business, not the user's.
        drain_pending_datagrams();
    }
    queue_.push(ReceiverEvent::make_status(config_.texts.stopped, now_seconds()));
    socket_.close();
}

std::optional<std::string> DatagramReceiveLoop::bind_socket()
{
    if (std::optional<std::string> error = udp_port_range_error(config_.port)) {
        return error;
    }
    const Ipv4HostResolution resolution = resolve_ipv4_host(config_.host);
    if (!resolution.address) {
        return resolution.error;
    }
    // Datagrams come straight from the game on the local network; asking the
    // system's proxy configuration about them would only cost time.
    socket_.setProxy(QNetworkProxy::NoProxy);
    // DontShareAddress: a port that another socket holds must fail here rather
    // than be shared silently.
    if (!socket_.bind(*resolution.address, static_cast<quint16>(config_.port),
                      QAbstractSocket::DontShareAddress)) {
        return socket_.errorString().toStdString();
    }
    buffer_.resize(std::clamp(config_.packet_size, 1, MAX_DATAGRAM_BYTES));
    return std::nullopt;
}

// True when the loop ended because a stop was asked for, false after an error.
bool DatagramReceiveLoop::receive_until_stopped()
{
    while (!stop_requested()) {
        switch (wait_for_datagrams()) {
        case WaitOutcome::TIMED_OUT:
            continue;
        case WaitOutcome::SOCKET_FAILED:
            report_socket_error();
            return false;
        case WaitOutcome::DATAGRAMS_READY:
            if (!drain_pending_datagrams()) {
                report_socket_error();
                return false;
            }
            break;
        }
    }
    return true;
}

DatagramReceiveLoop::WaitOutcome DatagramReceiveLoop::wait_for_datagrams()
{
    if (socket_.hasPendingDatagrams() || socket_.waitForReadyRead(DATAGRAM_RECEIVE_TIMEOUT_MS)) {
        return WaitOutcome::DATAGRAMS_READY;
    }
    // A timed-out wait leaves the socket bound; a failed one closes it.
    return socket_.state() == QAbstractSocket::BoundState ? WaitOutcome::TIMED_OUT
                                                          : WaitOutcome::SOCKET_FAILED;
}

bool DatagramReceiveLoop::drain_pending_datagrams()
{
    for (int taken = 0; taken < MAX_DATAGRAMS_PER_WAKE && socket_.hasPendingDatagrams(); ++taken) {
        if (!receive_one_datagram()) {
            return false;
        }
    }
    return true;
}

bool DatagramReceiveLoop::receive_one_datagram()
{
    QHostAddress sender;
    quint16 sender_port = 0;
    const qint64 size = socket_.readDatagram(buffer_.data(), buffer_.size(), &sender, &sender_port);
    if (size < 0) {
        return false;
    }
    QByteArray packet(buffer_.constData(), static_cast<qsizetype>(size));
    if (config_.accepts_datagram && !config_.accepts_datagram(QByteArrayView(packet))) {
        return true;
    }
    queue_.push(ReceiverEvent::make_packet(std::move(packet), describe_sender(sender, sender_port),
                                           now_seconds()));
    return true;
}

void DatagramReceiveLoop::report_socket_error()
{
    // An error that the stop itself caused is not worth a notice.
    if (!stop_requested()) {
        const std::string error = socket_.errorString().toStdString();
        queue_.push(
            ReceiverEvent::make_error(config_.texts.socket_error_prefix + error, now_seconds()));
    }
}

bool DatagramReceiveLoop::stop_requested() const
{
    return stop_requested_.load(std::memory_order_acquire);
}

double DatagramReceiveLoop::now_seconds() const
{
    return config_.clock ? config_.clock->now_seconds() : SystemMonotonicClock().now_seconds();
}

}  // namespace orv
