#include "ondrel/status_datagram_sender.h"

#include <QHostAddress>

#include <string>

namespace orv::ondrel {

void StatusDatagramSender::send(const ControllerStatus& status)
{
    // Bound before the first send: an unbound socket would be bound by it to
    // every address of the machine, a port open to the network.
    const bool bound = socket_.state() == QAbstractSocket::BoundState ||
                       socket_.bind(QHostAddress(QHostAddress::LocalHost), 0);
    const std::string message = controller_status_message(status);
    const qint64 sent = bound ? socket_.writeDatagram(message.data(), static_cast<qint64>(message.size()),
                                                      QHostAddress(QHostAddress::LocalHost), status_port_)
                              : -1;
    if (sent < 0 && !send_failure_logged_) {
        send_failure_logged_ = true;
        log_.warning("controller status could not be sent: " + socket_.errorString().toStdString() +
                     " (further failures are not logged)");
    }
}

}  // namespace orv::ondrel
