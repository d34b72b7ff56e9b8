#include "output/dsx_udp_bridge.h"

#include "common/ipv4_host_resolver.h"
#include "output/dsx_event_translation.h"
#include "output/dsx_wire_message.h"
#include "settings_model/text_case.h"

#include <QByteArray>
#include <QUdpSocket>

namespace orv {

namespace {

constexpr std::int64_t MAX_PORT = 65535;

std::string target_host(const std::string& host)
{
    const std::string_view trimmed = trim_ascii(host);
    return trimmed.empty() ? std::string("127.0.0.1") : std::string(trimmed);
}

}  // namespace

DsxUdpBridge::DsxUdpBridge(const MonotonicClock& clock) : clock_(clock) {}

DsxUdpBridge::~DsxUdpBridge() = default;

DsxBridgeResult DsxUdpBridge::send(
    std::span<const OutputEventPayload> payloads, const std::string& host, std::int64_t port)
{
    const double now = clock_.now_seconds();
    std::int64_t handled = 0;
    std::int64_t ignored = 0;
    for (const OutputEventPayload& payload : payloads) {
        ++(apply_dsx_event(payload, board_, now) ? handled : ignored);
    }
    if (handled == 0) {
        return {false, "no DSX-compatible payloads; ignored=" + std::to_string(ignored), 0, ignored};
    }
    DsxBridgeResult result = send_state(std::to_string(handled) + " payload(s)", host, port);
    result.ignored_count = ignored;
    return result;
}

DsxBridgeResult DsxUdpBridge::reset(const std::string& host, std::int64_t port)
{
    board_.reset();
    return send_state("reset", host, port);
}

void DsxUdpBridge::close()
{
    if (socket_) {
        socket_->close();
        socket_.reset();
    }
}

DsxBridgeResult DsxUdpBridge::send_state(const std::string& reason, const std::string& host, std::int64_t port)
{
    const double now = clock_.now_seconds();
    const std::string message =
        dsx_wire_message(board_.state_to_send(DsxTrigger::left, now), board_.state_to_send(DsxTrigger::right, now));
    const std::string target = target_host(host);
    if (port < 0 || port > MAX_PORT) {
        return failed("port out of range 0-65535: " + std::to_string(port));
    }
    const Ipv4HostResolution resolution = resolve_ipv4_host(target);
    if (!resolution.address) {
        return failed(resolution.error);
    }
    if (!socket_) {
        socket_ = std::make_unique<QUdpSocket>();
    }
    const QByteArray datagram = QByteArray::fromStdString(message);
    if (socket_->writeDatagram(datagram, *resolution.address, static_cast<quint16>(port)) != datagram.size()) {
        return failed(socket_->errorString().toStdString());
    }
    ++total_sent_;
    return {true,
        "DSX UDP " + reason + " sent to " + target + ":" + std::to_string(port) + " total=" +
            std::to_string(total_sent_),
        1, 0};
}

DsxBridgeResult DsxUdpBridge::failed(const std::string& error)
{
    close();
    return {false, "DSX UDP send failed: " + error, 0, 0};
}

}  // namespace orv
