#pragma once

#include "common/clock.h"
#include "common/datagram_receiver.h"
#include "output/dualsense_input_event.h"
#include "output/output_event_payload.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv {

inline constexpr const char* DUALSENSE_INPUT_RECEIVER_HOST = "127.0.0.1";
inline constexpr int DUALSENSE_INPUT_PACKET_SIZE = 512;

// Receives the controller status the output server sends back on a background
// thread named "DualSenseInputReceiver" and queues it as "input" events, with
// "status" and "error" notices; datagrams that are not controller status are
// dropped on that thread.
// Threading: all members are called from the owner's (window's) thread; the
// receiving thread only fills the queue that `poll` drains.
class DualSenseInputReceiver {
public:
    // `clock` stamps `received_at` and is read on the receiving thread; absent
    // means the system's monotonic clock.
    explicit DualSenseInputReceiver(int port = TRIGGER_STATUS_PORT,
                                    std::shared_ptr<const MonotonicClock> clock = nullptr);

    const std::string& host() const { return receiver_.host(); }
    int port() const { return receiver_.port(); }
    int packet_size() const { return receiver_.packet_size(); }

    bool is_running() const { return receiver_.is_running(); }

    // Does nothing while a thread runs.
    void start() { receiver_.start(); }

    // Returns after at most `timeout_seconds` even if the thread has not ended;
    // its stopped notice then arrives through a later `poll`.
    void stop(double timeout_seconds = 1.0) { receiver_.stop(timeout_seconds); }

    // Up to max(0, max_events) queued events, oldest first, without waiting.
    std::vector<DualSenseInputEvent> poll(int max_events = 32);

    // Called on the receiving thread when an event arrives while none is
    // queued; it must only post work to the owner's thread (see
    // DatagramReceiver::set_wake).
    void set_wake(std::function<void()> wake) { receiver_.set_wake(std::move(wake)); }

private:
    DatagramReceiver receiver_;
};

}  // namespace orv
