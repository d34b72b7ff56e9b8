/*
 * Adapts the general datagram receiver to controller status. The constructor hands it the address,
 * notice texts, clock and a filter that runs the parser on the receiving thread. Polling then
 * converts queued events on the owner's thread, parsing packets into fields and passing notices on
 * with their kind and message.
 */
#include "output/dualsense_input_receiver.h"

#include <utility>

namespace orv {

namespace {

DatagramReceiverConfig dualsense_input_receiver_config(int port, std::shared_ptr<const MonotonicClock> clock)
{
    DatagramReceiverConfig config;
    config.thread_name = "DualSenseInputReceiver";
    config.host = DUALSENSE_INPUT_RECEIVER_HOST;
    config.port = port;
    config.packet_size = DUALSENSE_INPUT_PACKET_SIZE;
    config.texts = DatagramReceiverTexts{
        "DualSense input receiver listening on ",
        "DualSense input receiver failed to start: ",
        "DualSense input receiver socket error: ",
        "DualSense input receiver stopped.",
    };
    // Dropping foreign datagrams on the receiving thread keeps them out of the
    // queue, so a poll's count is spent on controller status only.
    config.accepts_datagram = [](QByteArrayView datagram) {
        // Only the verdict is used here; the parsed fields are discarded, and to_input_event
        // parses the packet again when it is polled.
        return parse_dualsense_input_datagram(datagram).has_value();
    };
    config.clock = std::move(clock);
    return config;
}

DualSenseInputEvent to_input_event(const ReceiverEvent& event)
{
    DualSenseInputEvent input{event.kind, {}, event.message, event.received_at};
    if (event.kind == RECEIVER_EVENT_PACKET) {
        input.kind = DUALSENSE_INPUT_EVENT_INPUT;
        // The filter ran the same parser on the datagram, so the empty map is just a fallback that
        // avoids reading an empty optional.
        input.values = parse_dualsense_input_datagram(event.packet).value_or(DualSenseInputValues{});
    }
    return input;
}

}  // namespace

DualSenseInputReceiver::DualSenseInputReceiver(int port, std::shared_ptr<const MonotonicClock> clock)
    : receiver_(dualsense_input_receiver_config(port, std::move(clock)))
{
}

std::vector<DualSenseInputEvent> DualSenseInputReceiver::poll(int max_events)
{
    std::vector<DualSenseInputEvent> events;
    // Status and error notices count towards max_events too, so a poll may return fewer inputs
    // than the limit.
    for (const ReceiverEvent& event : receiver_.poll(max_events)) {
        events.push_back(to_input_event(event));
    }
    return events;
}

}  // namespace orv
