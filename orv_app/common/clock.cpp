#include "common/clock.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace orv {

double SystemMonotonicClock::now_seconds() const
{
    // One process-wide origin, so that values from two clock objects compare.
    static const QElapsedTimer origin = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<double>(origin.nsecsElapsed()) / 1e9;
}

std::int64_t SystemWallClock::now_ms() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace orv
