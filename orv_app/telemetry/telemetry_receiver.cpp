/*
 * Sets up the generic datagram receiver for telemetry by giving it a thread name, the address, the
 * packet size and the notice texts. Constructing it only passes on this configuration; starting is
 * a separate call.
 */
#include "telemetry/telemetry_receiver.h"

#include <utility>

namespace orv {

namespace {

DatagramReceiverConfig telemetry_receiver_config(int port, std::string host, int packet_size)
{
    DatagramReceiverConfig config;
    config.thread_name = "TelemetryReceiver";
    config.host = std::move(host);
    config.port = port;
    config.packet_size = packet_size;
    // The texts are matched by position, so their order must follow the members of
    // DatagramReceiverTexts.
    config.texts = DatagramReceiverTexts{
        "Telemetry receiver listening on ",
        "Telemetry receiver failed to start: ",
        "Telemetry receiver socket error: ",
        "Telemetry receiver stopped.",
    };
    return config;
}

}  // namespace

TelemetryReceiver::TelemetryReceiver(int port, std::string host, int packet_size)
    : receiver_(telemetry_receiver_config(port, std::move(host), packet_size))
{
}

}  // namespace orv
