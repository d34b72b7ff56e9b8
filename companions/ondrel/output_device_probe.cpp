/*
 * Waits for a device listing without blocking: start() launches it and a repeating timer looks at
 * the future until it is ready or the budget has passed. Both outcomes go through finish(), which
 * stops the timer and calls back.
 */
#include "ondrel/output_device_probe.h"

#include <utility>

namespace orv::ondrel {

OutputDeviceProbe::OutputDeviceProbe(const MonotonicClock& clock, std::chrono::milliseconds budget,
                                     std::function<void(const OutputDeviceListing&)> on_done, Listing listing)
    : clock_(clock), budget_(budget), on_done_(std::move(on_done)), listing_(std::move(listing))
{
    poll_timer_.setInterval(POLL_INTERVAL_MS);
    QObject::connect(&poll_timer_, &QTimer::timeout, [this] { poll(); });
}

void OutputDeviceProbe::start()
{
    started_at_ = clock_.now_seconds();
    answer_ = listing_();
    poll_timer_.start();
}

void OutputDeviceProbe::poll()
{
    // get() below empties the future, so it must not be waited on again.
    if (finished_) {
        return;
    }
    // Checked before the deadline, so an answer that is ready at the last poll still wins.
    if (answer_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        finish(answer_.get());
        return;
    }
    const double budget_seconds = std::chrono::duration<double>(budget_).count();
    if (clock_.now_seconds() - started_at_ >= budget_seconds) {
        finish(timed_out_listing(budget_));
    }
}

void OutputDeviceProbe::finish(const OutputDeviceListing& listing)
{
    finished_ = true;
    poll_timer_.stop();
    on_done_(listing);
}

}  // namespace orv::ondrel
