#pragma once

#include "output/connected_udp_sender.h"

#include <QByteArrayView>

#include <string>

namespace orv {

struct TelemetryRelayResult {
    bool forwarded = false;
    std::string details;
};

// Forwards received telemetry datagrams, byte for byte, to a second UDP target
// so that another telemetry tool can run beside this one. Forwards go out on a
// socket connected to the target, made at the first forward and again when
// the target changes; it is never bound explicitly, so the system picks the
// source address and port when it connects. A tool that is not listening is
// no failure: the datagram goes out as any datagram nobody reads.
// Threading: used only on the owner's (window's) thread.
class TelemetryRelay {
public:
    TelemetryRelay();
    ~TelemetryRelay();

    TelemetryRelay(const TelemetryRelay&) = delete;
    TelemetryRelay& operator=(const TelemetryRelay&) = delete;

    // Sends `datagram` unchanged as one datagram. `host` may be an IPv4
    // address or a name, resolved when the target changes. Failures are
    // reported in the result only; the next forward tries again.
    TelemetryRelayResult forward(QByteArrayView datagram, const std::string& host, int port);

    // Closes the socket; later forwards fail.
    void close();

private:
    ConnectedUdpSender link_{LocalEnd::system_choice};
    bool closed_ = false;
};

}  // namespace orv
