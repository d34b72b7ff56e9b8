#pragma once

#include "common/clock.h"
#include "common/receiver_event_queue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QUdpSocket>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// The notices one receiver puts into its queue. Each receiver has its own
// wording; the mechanics behind them are shared.
struct DatagramReceiverTexts {
    std::string listening_prefix;      // followed by "{host}:{port}" once bound
    std::string start_failed_prefix;   // followed by the system's error text
    std::string socket_error_prefix;   // followed by the system's error text
    std::string stopped;               // the whole notice after the loop ends
};

struct DatagramReceiverConfig {
    std::string thread_name;           // the receiving thread's name
    std::string host;                  // IPv4 address (or host name) to bind
    int port = 0;                      // 0 lets the system choose
    int packet_size = 1500;            // receive buffer in bytes
    DatagramReceiverTexts texts;
    // Optional. Asked on the receiving thread for each datagram; a datagram it
    // refuses is dropped without an event.
    std::function<bool(QByteArrayView)> accepts_datagram;
    // Stamps `received_at`. Read on the receiving thread, so it must be safe to
    // read there; absent means the system's monotonic clock.
    std::shared_ptr<const MonotonicClock> clock;
};

// How long one wait for datagrams lasts: the longest the loop takes to notice
// its stop flag.
inline constexpr int DATAGRAM_RECEIVE_TIMEOUT_MS = 100;

// Most datagrams taken per wake-up, so that a flood cannot hide the stop flag.
inline constexpr int MAX_DATAGRAMS_PER_WAKE = 256;

// One run of a receiving thread: binds a UDP socket, turns datagrams into
// "packet" events until asked to stop or until a socket error, and reports its
// start, failure and end as notices.
// Threading: constructed and run on the receiving thread, which alone owns the
// socket; other threads share only the stop flag and the queue.
class DatagramReceiveLoop {
public:
    DatagramReceiveLoop(const DatagramReceiverConfig& config,
                        const std::atomic<bool>& stop_requested, ReceiverEventQueue& queue);

    // Returns when the stop flag is seen (within one receive timeout), after a
    // socket error, or at once when binding fails.
    void run();

private:
    enum class WaitOutcome { DATAGRAMS_READY, TIMED_OUT, SOCKET_FAILED };

    std::optional<std::string> bind_socket();
    bool receive_until_stopped();
    WaitOutcome wait_for_datagrams();
    bool drain_pending_datagrams();
    bool receive_one_datagram();
    void report_socket_error();
    bool stop_requested() const;
    double now_seconds() const;

    const DatagramReceiverConfig& config_;
    const std::atomic<bool>& stop_requested_;
    ReceiverEventQueue& queue_;
    QUdpSocket socket_;
    QByteArray buffer_;
};

}  // namespace orv
