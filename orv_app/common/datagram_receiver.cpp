#include "common/datagram_receiver.h"

#include <QDeadlineTimer>
#include <QString>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace orv {

namespace {

// Waits longer than this are not useful to anyone and would overflow the
// conversion to milliseconds.
constexpr double MAX_WAIT_SECONDS = 24.0 * 60.0 * 60.0;

QDeadlineTimer deadline_after(double seconds)
{
    const double bounded =
        std::isfinite(seconds) ? std::clamp(seconds, 0.0, MAX_WAIT_SECONDS) : 0.0;
    return QDeadlineTimer(static_cast<qint64>(std::ceil(bounded * 1000.0)));
}

}  // namespace

// The thread of one start. It keeps its own copy of the configuration and its
// own stop flag, so a thread let go by `stop` can never be revived by the next
// start, while the queue is shared with the receiver.
class DatagramReceiver::ReceiverThread final : public QThread {
public:
    ReceiverThread(DatagramReceiverConfig config, std::shared_ptr<ReceiverEventQueue> queue)
        : config_(std::move(config)), queue_(std::move(queue))
    {
        setObjectName(QString::fromStdString(config_.thread_name));
    }

    void request_stop() { stop_requested_.store(true, std::memory_order_release); }

    // True once the thread has ended; only then may the object be deleted.
    bool wait_for_end(QDeadlineTimer deadline)
    {
        if (!wait(deadline)) {
            return false;
        }
        // QThread's own hand-over is invisible to the race detector; this
        // acquire pairs with the release at the end of run() so that every
        // write of the thread is ordered before the object's deletion.
        return run_finished_.load(std::memory_order_acquire);
    }

protected:
    void run() override
    {
        DatagramReceiveLoop(config_, stop_requested_, *queue_).run();
        run_finished_.store(true, std::memory_order_release);
    }

private:
    const DatagramReceiverConfig config_;
    const std::shared_ptr<ReceiverEventQueue> queue_;
    std::atomic<bool> stop_requested_{false};
    std::atomic<bool> run_finished_{false};
};

DatagramReceiver::DatagramReceiver(DatagramReceiverConfig config)
    : config_(std::move(config)), queue_(std::make_shared<ReceiverEventQueue>())
{
    if (!config_.clock) {
        config_.clock = std::make_shared<SystemMonotonicClock>();
    }
}

DatagramReceiver::~DatagramReceiver()
{
    stop();
    for (auto& thread : stopping_threads_) {
        if (!thread->wait_for_end(deadline_after(1.0))) {
            // Destroying a running QThread aborts the process. The thread owns
            // copies of all it uses, so leaving it to end on its own is safe;
            // only the small thread object is never freed.
            static_cast<void>(thread.release());
        }
    }
}

bool DatagramReceiver::is_running() const
{
    return thread_ && thread_->isRunning();
}

void DatagramReceiver::start(std::optional<int> port)
{
    if (port) {
        config_.port = *port;
    }
    if (is_running()) {
        return;
    }
    release_ended_threads();
    if (thread_) {
        // Ended after a failed start or a socket error.
        retire(std::move(thread_), 0.0);
    }
    queue_->set_wake(wake_);
    thread_ = std::make_unique<ReceiverThread>(config_, queue_);
    thread_->start();
}

void DatagramReceiver::stop(double timeout_seconds)
{
    release_ended_threads();
    if (!thread_) {
        return;
    }
    queue_->set_wake({});
    thread_->request_stop();
    retire(std::move(thread_), timeout_seconds);
}

std::vector<ReceiverEvent> DatagramReceiver::poll(int max_events)
{
    return queue_->take(max_events);
}

void DatagramReceiver::set_wake(std::function<void()> wake)
{
    wake_ = std::move(wake);
    if (thread_) {
        queue_->set_wake(wake_);
    }
}

void DatagramReceiver::push_test_packet(QByteArrayView packet)
{
    const double now = config_.clock->now_seconds();
    queue_->push(ReceiverEvent::make_packet(packet.toByteArray(), std::nullopt, now));
}

void DatagramReceiver::retire(std::unique_ptr<ReceiverThread> thread, double timeout_seconds)
{
    if (!thread->wait_for_end(deadline_after(timeout_seconds))) {
        stopping_threads_.push_back(std::move(thread));
    }
}

void DatagramReceiver::release_ended_threads()
{
    std::erase_if(stopping_threads_,
                  [](const auto& thread) { return thread->wait_for_end(QDeadlineTimer(0)); });
}

}  // namespace orv
