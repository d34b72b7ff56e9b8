#pragma once

#include "ondrel/controller_status_message.h"
#include "ondrel/server_log.h"

#include <QUdpSocket>

#include <cstdint>

namespace orv::ondrel {

// Sends controller status datagrams to the application at 127.0.0.1 on the
// status port, from a socket bound to 127.0.0.1 as well. Nobody listening is
// normal (the application may not be running), so a failure is logged once,
// not a hundred times a second.
// Threading: lives on the event-loop thread it was created on.
class StatusDatagramSender {
public:
    StatusDatagramSender(std::uint16_t status_port, ServerLog& log) : status_port_(status_port), log_(log) {}

    void send(const ControllerStatus& status);

private:
    std::uint16_t status_port_;
    ServerLog& log_;
    QUdpSocket socket_;
    bool send_failure_logged_ = false;
};

}  // namespace orv::ondrel
