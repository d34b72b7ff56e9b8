/*
 * Keeps a sliding-window maximum: adding a sample trims both ends of a decreasing queue, so
 * reading the maximum takes one look at the front.
 */
#include "engines/haptic/impact_steer_history.h"

namespace orv {

void SteerHistory::add(double at_seconds, double magnitude)
{
    while (!samples_.empty() && samples_.back().magnitude <= magnitude) {
        samples_.pop_back();
    }
    samples_.push_back({.at_seconds = at_seconds, .magnitude = magnitude});
    // Cannot empty the queue, because the sample just added has age 0.
    while (at_seconds - samples_.front().at_seconds > WINDOW_SECONDS) {
        samples_.pop_front();
    }
}

double SteerHistory::largest() const
{
    return samples_.empty() ? 0.0 : samples_.front().magnitude;
}

}  // namespace orv
