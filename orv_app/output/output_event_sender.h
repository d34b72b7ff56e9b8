#pragma once

#include "output/connected_udp_sender.h"
#include "output/output_event_payload.h"

#include <QByteArray>
#include <QHostAddress>

#include <cstdint>
#include <span>
#include <string>

namespace orv {

struct OutputEventSendResult {
    std::string message;
    std::string details;
    bool ok = true;
    std::int64_t sent_count = 0;
};

// Delivers output events as UDP datagrams to the output server. One socket,
// connected to the server, is made on the first real send and reused; a failed
// send drops it so the next send starts with a fresh one. A server that is not
// listening (not started yet, restarting) is no failure, as for any datagram.
// For a server on this machine the socket is bound to the loopback address, so
// it opens no port to the network. Used on one thread only.
class OutputEventSender {
public:
    explicit OutputEventSender(std::string host = "127.0.0.1", std::uint16_t event_port = HAPTIC_EVENT_PORT);
    ~OutputEventSender();
    OutputEventSender(const OutputEventSender&) = delete;
    OutputEventSender& operator=(const OutputEventSender&) = delete;

    // With `execute` false nothing leaves the application: the result only
    // describes what would be sent.
    OutputEventSendResult send(std::span<const OutputEventPayload> payloads, bool execute = false);
    void close();

    const std::string& host() const { return host_; }
    std::uint16_t event_port() const { return event_port_; }

private:
    OutputEventSendResult send_now(std::span<const OutputEventPayload> payloads);

    std::string host_;
    QHostAddress address_;
    std::uint16_t event_port_;
    ConnectedUdpSender link_{LocalEnd::loopback_for_local_target};
};

// The wire form as ASCII bytes: every character outside ASCII becomes '?', and
// so does each byte that is not part of valid UTF-8.
QByteArray ascii_datagram(const std::string& message);

}  // namespace orv
