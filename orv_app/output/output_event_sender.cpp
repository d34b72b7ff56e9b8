#include "output/output_event_sender.h"

#include <QHostAddress>
#include <QString>
#include <QUdpSocket>

namespace orv {

namespace {

// The output server listens on this machine. A sending socket left unbound is
// bound by its first send to every address of the machine, a port open to the
// network that nobody reads; bound to the loopback address first, it opens
// none. An empty text when that worked or the target is elsewhere.
std::string bind_to_loopback_for(QUdpSocket& socket, const QHostAddress& target)
{
    if (!target.isLoopback()) {
        return {};
    }
    const QHostAddress loopback(target.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::LocalHostIPv6
                                                                                   : QHostAddress::LocalHost);
    return socket.bind(loopback, 0) ? std::string() : socket.errorString().toStdString();
}

}  // namespace

OutputEventSender::OutputEventSender(std::string host, std::uint16_t event_port)
    : host_(std::move(host)), event_port_(event_port)
{
}

OutputEventSender::~OutputEventSender() = default;

OutputEventSendResult OutputEventSender::send(std::span<const OutputEventPayload> payloads, bool execute)
{
    const auto count = static_cast<std::int64_t>(payloads.size());
    if (payloads.empty()) {
        return {"No output event payloads to send.", "Payload list is empty.", true, 0};
    }
    if (!execute) {
        return {"Output event UDP send ready.",
                "Dry-run only. " + std::to_string(count) + " payload(s) prepared for UDP. First target: " + host_ +
                    ":" + std::to_string(event_port_) + ". First: " + payloads.front().to_message(),
                true, 0};
    }
    return send_now(payloads);
}

OutputEventSendResult OutputEventSender::send_now(std::span<const OutputEventPayload> payloads)
{
    const QHostAddress address(QString::fromStdString(host_));
    if (!socket_) {
        socket_ = std::make_unique<QUdpSocket>();
        if (const std::string error = bind_to_loopback_for(*socket_, address); !error.empty()) {
            close();
            return {"Output event UDP send failed.", error, false, 0};
        }
    }
    for (const OutputEventPayload& payload : payloads) {
        const QByteArray datagram = ascii_datagram(payload.to_message());
        if (socket_->writeDatagram(datagram, address, event_port_) != datagram.size()) {
            const std::string error = socket_->errorString().toStdString();
            close();
            return {"Output event UDP send failed.", error, false, 0};
        }
    }
    const auto count = static_cast<std::int64_t>(payloads.size());
    return {"Output event UDP payloads sent.", std::to_string(count) + " payload(s) sent to " + host_ + ".", true,
            count};
}

void OutputEventSender::close()
{
    if (socket_) {
        socket_->close();
        socket_.reset();
    }
}

QByteArray ascii_datagram(const std::string& message)
{
    QByteArray datagram;
    datagram.reserve(static_cast<qsizetype>(message.size()));
    // Decode as UTF-8 so one non-ASCII character gives one '?', however many
    // bytes it took.
    for (const char32_t code_point : QString::fromStdString(message).toUcs4()) {
        datagram.append(code_point < 0x80 ? static_cast<char>(code_point) : '?');
    }
    return datagram;
}

}  // namespace orv
