/*
 * Turns elapsed time into controller readings and sends one at each timer tick. start() records
 * the time origin and report() recomputes the reading from the clock, so a late tick skips ahead
 * instead of slowing the cycle. The ticks need a running event loop on this object's thread.
 */
#include "ondrel/simulated_controller.h"

#include "common/numeric.h"

#include <cmath>
#include <numbers>
#include <string>

namespace orv::ondrel {

namespace {

// 0 at the start of a cycle, 100 half-way, back to 0 at its end; smooth at
// both ends like a finger pressing and releasing.
double travel_at(double cycle_fraction)
{
    // At a quarter of the cycle the cosine is 0 and the travel is 50; fractions above 1 simply
    // continue the wave.
    return 50.0 * (1.0 - std::cos(2.0 * std::numbers::pi * cycle_fraction));
}

int raw_of(double percent)
{
    // 50 percent gives 127.5, which rounds to the even 128.
    return static_cast<int>(round_half_even_to_int(percent / 100.0 * 255.0));
}

}  // namespace

SimulatedController::SimulatedController(const MonotonicClock& clock, std::uint16_t status_port, ServerLog& log)
    : clock_(clock), sender_(status_port, log)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(REPORT_INTERVAL_MS);
    QObject::connect(&timer_, &QTimer::timeout, [this] { report(); });
}

ControllerStatus SimulatedController::status_at(double seconds)
{
    const double cycle = seconds / TRAVEL_CYCLE_SECONDS;
    ControllerStatus status;
    status.left_pct = travel_at(cycle);
    status.right_pct = travel_at(cycle + 0.5);
    status.left_raw = raw_of(status.left_pct);
    status.right_raw = raw_of(status.right_pct);
    return status;
}

void SimulatedController::start()
{
    // Set before the timer runs, so a restart begins the cycle at zero travel again.
    started_at_ = clock_.now_seconds();
    timer_.start();
}

void SimulatedController::stop()
{
    timer_.stop();
}

void SimulatedController::report()
{
    sender_.send(status_at(clock_.now_seconds() - started_at_));
}

}  // namespace orv::ondrel
