/*
 * Passes a datagram on to a second UDP target and reports the outcome as text. A forward stops at
 * its first failing step: closed flag, port range, connect, send. Closing is final, since nothing
 * clears the flag.
 */
#include "telemetry/telemetry_relay.h"

#include "common/udp_port_range.h"

namespace orv {

namespace {

TelemetryRelayResult relay_failed(const std::string& error)
{
    return TelemetryRelayResult{false, "relay failed: " + error};
}

}  // namespace

TelemetryRelay::TelemetryRelay() = default;

TelemetryRelay::~TelemetryRelay() = default;

TelemetryRelayResult TelemetryRelay::forward(QByteArrayView datagram, const std::string& host,
                                             int port)
{
    if (closed_) {
        return relay_failed("the relay socket is closed");
    }
    if (const std::optional<std::string> error = udp_port_range_error(port)) {
        return relay_failed(*error);
    }
    // The range check above must come first: the cast to 16 bits would turn port 65537 into 1.
    if (const auto error = link_.connect_to_host(host, static_cast<quint16>(port))) {
        return relay_failed(*error);
    }
    if (const auto error = link_.send(datagram)) {
        return relay_failed(*error);
    }
    return TelemetryRelayResult{true, "relay forwarded " + std::to_string(datagram.size()) + " bytes to "
                                          + host + ":" + std::to_string(port)};
}

void TelemetryRelay::close()
{
    closed_ = true;
    link_.close();
}

}  // namespace orv
