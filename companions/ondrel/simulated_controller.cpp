#include "ondrel/simulated_controller.h"

#include "common/numeric.h"

#include <QHostAddress>

#include <cmath>
#include <numbers>
#include <string>

namespace orv::ondrel {

namespace {

// 0 at the start of a cycle, 100 half-way, back to 0 at its end; smooth at
// both ends like a finger pressing and releasing.
double travel_at(double cycle_fraction)
{
    return 50.0 * (1.0 - std::cos(2.0 * std::numbers::pi * cycle_fraction));
}

int raw_of(double percent)
{
    return static_cast<int>(round_half_even_to_int(percent / 100.0 * 255.0));
}

}  // namespace

SimulatedController::SimulatedController(const MonotonicClock& clock, std::uint16_t status_port, ServerLog& log)
    : clock_(clock), status_port_(status_port), log_(log)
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
    started_at_ = clock_.now_seconds();
    timer_.start();
}

void SimulatedController::stop()
{
    timer_.stop();
}

void SimulatedController::report()
{
    const std::string message = controller_status_message(status_at(clock_.now_seconds() - started_at_));
    const qint64 sent = socket_.writeDatagram(message.data(), static_cast<qint64>(message.size()),
                                              QHostAddress(QHostAddress::LocalHost), status_port_);
    // Nobody listening is normal (the application may not be running); say
    // so once rather than a hundred times a second.
    if (sent < 0 && !send_failure_logged_) {
        send_failure_logged_ = true;
        log_.warning("controller status could not be sent: " + socket_.errorString().toStdString() +
                     " (further failures are not logged)");
    }
}

}  // namespace orv::ondrel
