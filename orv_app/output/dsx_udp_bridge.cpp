/*
 * Applies a batch of events to the trigger board and sends the resulting state of both triggers as
 * one datagram. Both send and reset end in send_state, which reads the board, checks the port,
 * connects and transmits. Errors from the link come back as optional texts and pass through
 * failed, which closes the socket.
 */
#include "output/dsx_udp_bridge.h"

#include "output/dsx_event_translation.h"
#include "output/dsx_wire_message.h"
#include "settings_model/text_case.h"

#include <QByteArrayView>

#include <string_view>

namespace orv {

namespace {

constexpr std::int64_t MAX_PORT = 65535;

std::string_view target_host(const std::string& host)
{
    const std::string_view trimmed = trim_ascii(host);
    // The view refers to the caller's string or to a literal, so the host must outlive its use.
    return trimmed.empty() ? std::string_view("127.0.0.1") : trimmed;
}

}  // namespace

DsxUdpBridge::DsxUdpBridge(const MonotonicClock& clock) : clock_(clock) {}

DsxUdpBridge::~DsxUdpBridge() = default;

DsxBridgeResult DsxUdpBridge::send(
    std::span<const OutputEventPayload> payloads, const std::string& host, std::int64_t port)
{
    // One time is read for the whole batch, so all its overlays start at the same moment.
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
    // send_state knows nothing of ignored payloads, so the count is filled in here, after a
    // failure too.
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
    link_.close();
}

DsxBridgeResult DsxUdpBridge::send_state(const std::string& reason, const std::string& host, std::int64_t port)
{
    const double now = clock_.now_seconds();
    // The board is read before the port check and the connection, so expired overlays are dropped
    // even if sending fails. Other changes stay on the board, and the next successful send carries
    // them.
    const std::string message =
        dsx_wire_message(board_.state_to_send(DsxTrigger::left, now), board_.state_to_send(DsxTrigger::right, now));
    const std::string_view target = target_host(host);
    // Must precede the cast to quint16, which would wrap 65536 to 0.
    if (port < 0 || port > MAX_PORT) {
        return failed("port out of range 0-65535: " + std::to_string(port));
    }
    if (const auto error = link_.connect_to_host(target, static_cast<quint16>(port))) {
        return failed(*error);
    }
    if (const auto error = link_.send(QByteArrayView(message.data(), std::ssize(message)))) {
        return failed(*error);
    }
    ++total_sent_;
    return {true,
        "DSX UDP " + reason + " sent to " + std::string(target) + ":" + std::to_string(port) + " total=" +
            std::to_string(total_sent_),
        1, 0};
}

DsxBridgeResult DsxUdpBridge::failed(const std::string& error)
{
    // Closing makes the next send start with a new socket; the board and the total are kept.
    close();
    return {false, "DSX UDP send failed: " + error, 0, 0};
}

}  // namespace orv
