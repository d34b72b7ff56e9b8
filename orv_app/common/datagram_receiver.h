#pragma once

#include "common/datagram_receive_loop.h"
#include "common/receiver_event.h"
#include "common/receiver_event_queue.h"

#include <QByteArrayView>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// A UDP port watched by a background thread that only queues what arrives:
// datagrams as "packet" events, plus notices when it starts listening, fails
// to start, meets a socket error and ends. The owner drains the queue with
// `poll` on its own schedule.
// Threading: every member is called from the owner's thread; the receiving
// thread touches only its own socket, its stop flag and the shared queue.
class DatagramReceiver {
public:
    explicit DatagramReceiver(DatagramReceiverConfig config);
    ~DatagramReceiver();

    DatagramReceiver(const DatagramReceiver&) = delete;
    DatagramReceiver& operator=(const DatagramReceiver&) = delete;

    const std::string& host() const { return config_.host; }
    int port() const { return config_.port; }
    int packet_size() const { return config_.packet_size; }

    // A receiving thread exists and has not ended (it ends by itself after a
    // failed start or a socket error).
    bool is_running() const;

    // Stores `port` when given. While a thread runs nothing else happens: the
    // stored port takes effect at the next start after a stop.
    void start(std::optional<int> port = std::nullopt);

    // Asks the thread to end and waits for it at most `timeout_seconds`. A
    // thread still running then is let go: it ends on its own within one
    // receive timeout and may still queue its stopped notice.
    void stop(double timeout_seconds = 1.0);

    std::vector<ReceiverEvent> poll(int max_events = 32);

    // While a thread runs, `wake` is called on the receiving thread each time
    // an event arrives in an empty queue, so the owner can drain at once
    // instead of at its next scheduled poll; events that arrive before the
    // owner drained add no further call. It must only post work to the
    // owner's thread (see ReceiverEventQueue::set_wake). `stop` withdraws it
    // before it lets a thread go, so a thread that outlives its stop never
    // calls it; the next `start` arms it again. An empty function switches it
    // off.
    void set_wake(std::function<void()> wake);

    // Queues a copy of `packet` as a "packet" event without a sender, exactly
    // where a received datagram would go.
    void push_test_packet(QByteArrayView packet);

private:
    class ReceiverThread;

    void retire(std::unique_ptr<ReceiverThread> thread, double timeout_seconds);
    void release_ended_threads();

    DatagramReceiverConfig config_;
    std::shared_ptr<ReceiverEventQueue> queue_;
    std::function<void()> wake_;
    std::unique_ptr<ReceiverThread> thread_;
    // Threads that did not end within a stop's timeout. They are deleted once
    // finished, since a running QThread must not be destroyed.
    std::vector<std::unique_ptr<ReceiverThread>> stopping_threads_;
};

}  // namespace orv
