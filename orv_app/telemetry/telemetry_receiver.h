#pragma once

#include "common/datagram_receiver.h"
#include "common/receiver_event.h"

#include <QByteArrayView>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {

// "packet" with the datagram and its sender, or a "status" / "error" notice.
using TelemetryReceiverEvent = ReceiverEvent;

inline constexpr const char* TELEMETRY_RECEIVER_DEFAULT_HOST = "0.0.0.0";
inline constexpr int TELEMETRY_RECEIVER_DEFAULT_PACKET_SIZE = 1500;

// Receives the game's telemetry datagrams on a background thread named
// "TelemetryReceiver" and queues them with status and error notices; it never
// parses them nor touches application state.
// Threading: all members are called from the owner's (window's) thread; the
// receiving thread only fills the queue that `poll` drains.
class TelemetryReceiver {
public:
    explicit TelemetryReceiver(int port, std::string host = TELEMETRY_RECEIVER_DEFAULT_HOST,
                               int packet_size = TELEMETRY_RECEIVER_DEFAULT_PACKET_SIZE);

    const std::string& host() const { return receiver_.host(); }
    int port() const { return receiver_.port(); }
    int packet_size() const { return receiver_.packet_size(); }

    bool is_running() const { return receiver_.is_running(); }

    // Stores `port` when given; does nothing more while a thread runs.
    void start(std::optional<int> port = std::nullopt) { receiver_.start(port); }

    // Returns after at most `timeout_seconds` even if the thread has not ended;
    // its stopped notice then arrives through a later `poll`.
    void stop(double timeout_seconds = 1.0) { receiver_.stop(timeout_seconds); }

    // Up to max(0, max_events) queued events, oldest first, without waiting.
    std::vector<TelemetryReceiverEvent> poll(int max_events = 32)
    {
        return receiver_.poll(max_events);
    }

    // Called on the receiving thread when an event arrives while none is
    // queued; it must only post work to the owner's thread (see
    // DatagramReceiver::set_wake).
    void set_wake(std::function<void()> wake) { receiver_.set_wake(std::move(wake)); }

    // Queues a copy of `packet` as if it had been received, without a sender.
    void push_test_packet(QByteArrayView packet) { receiver_.push_test_packet(packet); }

private:
    DatagramReceiver receiver_;
};

}  // namespace orv
