/*
 * Reduces both front tyres' slip readings to one level by taking the larger reading of each kind,
 * scaling each against its own limit and keeping the higher result.
 */
#include "engines/trigger/front_slip_level.h"

#include "engines/trigger/trigger_frame_readings.h"

#include <algorithm>

namespace orv {

namespace {

constexpr double MIN_THRESHOLD = 0.001;
constexpr double COMBINED_SLIP_THRESHOLD_FACTOR = 1.25;

}  // namespace

double front_slip_level(const TelemetryFrame& frame, double slip_threshold)
{
    const double ratio = std::max(frame_magnitude(frame.tire_slip_ratio_fl), frame_magnitude(frame.tire_slip_ratio_fr));
    const double combined =
        std::max(frame_magnitude(frame.tire_combined_slip_fl), frame_magnitude(frame.tire_combined_slip_fr));
    // With a threshold of 1.6, a ratio of 0.8 gives 0.5 and a combined slip of 1.5 gives 0.75. The
    // floor prevents division by zero.
    const double ratio_part = ratio / std::max(MIN_THRESHOLD, slip_threshold);
    const double combined_part = combined / std::max(MIN_THRESHOLD, COMBINED_SLIP_THRESHOLD_FACTOR * slip_threshold);
    return std::max(ratio_part, combined_part);
}

}  // namespace orv
