#pragma once

#include <QByteArray>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orv {

// The three kinds of receiver event, compared as text by the consumers.
inline constexpr std::string_view RECEIVER_EVENT_PACKET = "packet";
inline constexpr std::string_view RECEIVER_EVENT_STATUS = "status";
inline constexpr std::string_view RECEIVER_EVENT_ERROR = "error";

// Where a received datagram came from: IPv4 address text and UDP port.
struct DatagramSender {
    std::string host;
    int port = 0;

    friend bool operator==(const DatagramSender&, const DatagramSender&) = default;
};

// One entry of a receiver's queue. Plain value record: made on the receiving
// thread (or by a test injection), consumed on the owner's thread.
struct ReceiverEvent {
    std::string kind;                        // "packet", "status" or "error"
    QByteArray packet;                       // the datagram, for kind "packet"
    std::optional<DatagramSender> address;   // absent for injected packets and notices
    std::string message;                     // the notice, for "status" and "error"
    double received_at = 0.0;                // monotonic seconds when the event was made

    static ReceiverEvent make_packet(QByteArray packet, std::optional<DatagramSender> address,
                                     double received_at)
    {
        return ReceiverEvent{std::string(RECEIVER_EVENT_PACKET), std::move(packet),
                             std::move(address), {}, received_at};
    }

    static ReceiverEvent make_status(std::string message, double received_at)
    {
        return ReceiverEvent{std::string(RECEIVER_EVENT_STATUS), {}, std::nullopt,
                             std::move(message), received_at};
    }

    static ReceiverEvent make_error(std::string message, double received_at)
    {
        return ReceiverEvent{std::string(RECEIVER_EVENT_ERROR), {}, std::nullopt,
                             std::move(message), received_at};
    }
};

}  // namespace orv
