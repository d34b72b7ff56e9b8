#pragma once

#include "common/clock.h"
#include "ondrel/controller_status_message.h"
#include "ondrel/server_log.h"
#include "ondrel/status_datagram_sender.h"

#include <QTimer>

#include <cstdint>

namespace orv::ondrel {

// A controller that is not there: it reports status to 127.0.0.1 at the
// status port 100 times a second, both triggers travelling through a slow
// cycle (L2 and R2 half a cycle apart) and no button pressed, so the
// application's input path can be seen working without hardware.
// Threading: lives on the event-loop thread it was created on.
class SimulatedController {
public:
    static constexpr int REPORT_INTERVAL_MS = 10;
    static constexpr double TRAVEL_CYCLE_SECONDS = 6.0;

    SimulatedController(const MonotonicClock& clock, std::uint16_t status_port, ServerLog& log);

    void start();
    void stop();

    // The simulated reading `seconds` after the start.
    static ControllerStatus status_at(double seconds);

private:
    void report();

    const MonotonicClock& clock_;
    StatusDatagramSender sender_;
    QTimer timer_;
    double started_at_ = 0.0;
};

}  // namespace orv::ondrel
