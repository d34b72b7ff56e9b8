/*
 * Sleeps on the calling thread; the negated comparison makes NaN return at once too.
 */
#include "common/sleeper.h"

#include <chrono>
#include <thread>

namespace orv {

void SystemSleeper::sleep_seconds(double seconds)
{
    if (!(seconds > 0.0)) {
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace orv
