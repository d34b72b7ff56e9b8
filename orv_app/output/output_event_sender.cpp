/*
 * Sends event payloads as ASCII text over a UDP link to one host and port. `send` handles the
 * empty list and the dry run itself and leaves real sending to send_now, which connects when
 * needed and keeps the link open for later calls. A failed send closes the link, so that a later
 * call can start with a new connection.
 */
#include "output/output_event_sender.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <string_view>

namespace orv {

namespace {

bool all_ascii(std::string_view text)
{
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
    // count them as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QByteArray with_non_ascii_replaced(const std::string& message)
{
    QByteArray datagram;
    // The byte count is enough room, since a character takes at least one byte and gives exactly
    // one: "Zoé" is four bytes and becomes "Zo?".
    datagram.reserve(static_cast<qsizetype>(message.size()));
    // Decode as UTF-8 so one non-ASCII character gives one '?', however many
    // bytes it took.
    for (const char32_t code_point : QString::fromStdString(message).toUcs4()) {
        datagram.append(code_point < 0x80 ? static_cast<char>(code_point) : '?');
    }
    return datagram;
}

}  // namespace

// address_ is built from host_, not from the moved-from parameter, so the class must declare host_
// before address_.
OutputEventSender::OutputEventSender(std::string host, std::uint16_t event_port)
    : host_(std::move(host)), address_(QString::fromStdString(host_)), event_port_(event_port)
{
}

OutputEventSender::~OutputEventSender() = default;

OutputEventSendResult OutputEventSender::send(std::span<const OutputEventPayload> payloads, bool execute)
{
    const auto count = static_cast<std::int64_t>(payloads.size());
    if (payloads.empty()) {
        return {"No output event payloads to send.", "Payload list is empty.", true, 0};
    }
    // A dry run returns before the link is touched. Reading the first payload is valid because the
    // empty list has already returned.
    if (!execute) {
        return {"Output event UDP send ready.",
                "Dry-run only. " + std::to_string(count) + " payload(s) prepared for UDP. First target: " + host_ +
                    ":" + std::to_string(event_port_) + ". First: " + payloads.front().to_message(),
                true, 0};
    }
    return send_now(payloads);
}

OutputEventSendResult OutputEventSender::send_now(std::span<const OutputEventPayload> payloads)
{
    if (!link_.connected()) {
        if (const auto error = link_.connect_to(address_, event_port_)) {
            return {"Output event UDP send failed.", *error, false, 0};
        }
    }
    // One message per payload, in list order. The first failure ends the loop, and the payloads
    // after it are not tried.
    for (const OutputEventPayload& payload : payloads) {
        // Must outlive the send call below, because the ASCII path passes a view of its bytes
        // without copying them.
        const std::string message = payload.to_message();
        // Events are ASCII but for free text; those go out as they are.
        const auto error = all_ascii(message) ? link_.send(QByteArrayView(message.data(), std::ssize(message)))
                                              : link_.send(with_non_ascii_replaced(message));
        if (error) {
            close();
            return {"Output event UDP send failed.", *error, false, 0};
        }
    }
    const auto count = static_cast<std::int64_t>(payloads.size());
    return {"Output event UDP payloads sent.", std::to_string(count) + " payload(s) sent to " + host_ + ".", true,
            count};
}

void OutputEventSender::close()
{
    link_.close();
}

// Gives the same bytes as send_now would send, but in an array that owns its data, so the result
// can outlive `message`.
QByteArray ascii_datagram(const std::string& message)
{
    if (all_ascii(message)) {
        return QByteArray(message.data(), static_cast<qsizetype>(message.size()));
    }
    return with_non_ascii_replaced(message);
}

}  // namespace orv
