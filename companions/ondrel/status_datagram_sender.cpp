#include "ondrel/status_datagram_sender.h"

#include <QHostAddress>

#include <string>

namespace orv::ondrel {

void StatusDatagramSender::send(const ControllerStatus& status)
{
    const std::string message = controller_status_message(status);
    const qint64 sent = socket_.writeDatagram(message.data(), static_cast<qint64>(message.size()),
                                              QHostAddress(QHostAddress::LocalHost), status_port_);
    if (sent < 0 && !send_failure_logged_) {
        send_failure_logged_ = true;
        log_.warning("controller status could not be sent: " + socket_.errorString().toStdString() +
                     " (further failures are not logged)");
    }
}

}  // namespace orv::ondrel
