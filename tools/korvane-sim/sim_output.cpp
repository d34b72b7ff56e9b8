/*
 * Encodes simulated packets as game datagrams and delivers them either to a capture file or to a
 * UDP socket. Both routes share one encoder, so a packet gives the same bytes either way. A
 * capture adds the packet's time_s to a fixed start time, while sending adds it to the clock
 * reading at the start of the run and waits until then. The first failure ends the run and is
 * returned as text.
 */
#include "korvane-sim/sim_output.h"

#include "capture/capture_writer.h"
#include "telemetry/telemetry_packet_writer.h"

#include <QHostAddress>
#include <QUdpSocket>

#include <chrono>
#include <thread>

namespace orv::sim {

namespace {

// Both ports are only recorded in captures. The sending socket is not bound to either, so the
// system picks its source port.
constexpr std::uint16_t SOURCE_PORT = 5301;
constexpr std::uint16_t GAME_DATA_OUT_PORT = 5300;

QHostAddress resolve_host(const std::string& host)
{
    // LocalHost is the IPv4 loopback, so a receiver on the IPv6 loopback needs ::1 instead.
    if (host == "localhost") {
        return QHostAddress(QHostAddress::LocalHost);
    }
    return QHostAddress(QString::fromStdString(host));
}

}  // namespace

QByteArray encode_sim_packet(const SimPacket& packet, GameMode game)
{
    const auto layout =
        game == GameMode::MOTORSPORT ? TelemetryPacketLayout::MOTORSPORT_DASH : TelemetryPacketLayout::HORIZON_DASH;
    QByteArray datagram = write_telemetry_packet(packet.frame, layout);
    if (packet.wire_size) {
        datagram.resize(static_cast<qsizetype>(*packet.wire_size), '\0');
    }
    return datagram;
}

std::string write_sim_capture(const QString& path, const std::vector<SimPacket>& packets, GameMode game)
{
    CaptureWriter writer;
    if (const CaptureStatus status = writer.open(path); !status.ok()) {
        return status.error;
    }
    for (const SimPacket& packet : packets) {
        const CaptureStatus status = writer.write_datagram(encode_sim_packet(packet, game),
                                                           SIM_CAPTURE_START_SECONDS + packet.time_s, SOURCE_PORT,
                                                           GAME_DATA_OUT_PORT);
        if (!status.ok()) {
            return status.error;
        }
    }
    // Closing can fail too, so success is reported only after it.
    const CaptureStatus status = writer.close();
    return status.ok() ? std::string{} : status.error;
}

std::string send_sim_packets(const std::string& host, std::uint16_t port, const std::vector<SimPacket>& packets,
                             GameMode game, std::vector<std::int64_t>* sent_ns)
{
    const QHostAddress address = resolve_host(host);
    if (address.isNull()) {
        return "not an IP address: " + host;
    }
    QUdpSocket socket;
    const auto start = std::chrono::steady_clock::now();
    for (const SimPacket& packet : packets) {
        // Each packet has its own deadline from the start, so pacing errors never accumulate.
        const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(packet.time_s));
        // A deadline already past returns at once, so after a delay the late packets go out back
        // to back until the schedule is met again.
        std::this_thread::sleep_until(due);
        const QByteArray datagram = encode_sim_packet(packet, game);
        // Taken before the write, so the stamp is not later than the send itself. A refused
        // datagram has its stamp too.
        if (sent_ns != nullptr) {
            sent_ns->push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
        }
        // A receiver that is not listening yet refuses packets; a game keeps sending regardless.
        if (socket.writeDatagram(datagram, address, port) != datagram.size()
            && socket.error() != QAbstractSocket::ConnectionRefusedError) {
            return "sending failed: " + socket.errorString().toStdString();
        }
    }
    return {};
}

}  // namespace orv::sim
