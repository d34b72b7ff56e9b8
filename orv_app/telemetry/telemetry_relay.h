#pragma once

#include <QByteArrayView>

#include <memory>
#include <string>

class QUdpSocket;

namespace orv {

struct TelemetryRelayResult {
    bool forwarded = false;
    std::string details;
};

// Forwards received telemetry datagrams, byte for byte, to a second UDP target
// so that another telemetry tool can run beside this one. One socket serves
// every forward; it is never bound explicitly, so the system picks the source
// port at the first send.
// Threading: used only on the owner's (window's) thread.
class TelemetryRelay {
public:
    TelemetryRelay();
    ~TelemetryRelay();

    TelemetryRelay(const TelemetryRelay&) = delete;
    TelemetryRelay& operator=(const TelemetryRelay&) = delete;

    // Sends `datagram` unchanged as one datagram. `host` may be an IPv4
    // address or a name, resolved again at each send. Failures are reported in
    // the result only; the next forward tries again.
    TelemetryRelayResult forward(QByteArrayView datagram, const std::string& host, int port);

    // Closes the socket; later forwards fail.
    void close();

private:
    std::unique_ptr<QUdpSocket> socket_;
};

}  // namespace orv
