#pragma once

#include "common/clock.h"
#include "ondrel/output_device_list.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <future>

namespace orv::ondrel {

// Lists the playback devices on a helper thread while the event loop goes on
// serving, and hands the listing to `on_done` on the event-loop thread once:
// the library's answer, or a time-out listing when `budget` passes first.
// The audio library can take seconds on a machine with many endpoints, and
// the event port must answer meanwhile.
// Threading: create, start and destroy on the event-loop thread; `clock` and
// whatever `on_done` touches must outlive the probe.
class OutputDeviceProbe {
public:
    // How often the helper's answer is looked for: a small share of the budget.
    static constexpr int POLL_INTERVAL_MS = 10;

    using Listing = std::function<std::future<OutputDeviceListing>()>;

    OutputDeviceProbe(const MonotonicClock& clock, std::chrono::milliseconds budget,
                      std::function<void(const OutputDeviceListing&)> on_done,
                      Listing listing = list_output_devices_in_background);

    void start();
    bool finished() const { return finished_; }

private:
    void poll();
    void finish(const OutputDeviceListing& listing);

    const MonotonicClock& clock_;
    std::chrono::milliseconds budget_;
    std::function<void(const OutputDeviceListing&)> on_done_;
    Listing listing_;
    std::future<OutputDeviceListing> answer_;
    double started_at_ = 0.0;
    bool finished_ = false;
    QTimer poll_timer_;
};

}  // namespace orv::ondrel
