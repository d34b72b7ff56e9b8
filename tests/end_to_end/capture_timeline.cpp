#include "end_to_end/capture_timeline.h"

#include <cmath>

namespace orv::test {

std::int64_t CaptureTimeline::timestamp_ns(std::size_t index) const
{
    // The same arithmetic as the capture writer: seconds since the start as
    // index / rate, rounded to microseconds.
    const double seconds = start_seconds_ + static_cast<double>(index) / rate_hz_;
    return std::llround(seconds * 1e6) * 1000;
}

double CaptureTimeline::monotonic_seconds(std::size_t index) const
{
    return static_cast<double>(timestamp_ns(index)) / 1e9;
}

std::int64_t CaptureTimeline::wall_ms(std::size_t index) const
{
    return timestamp_ns(index) / 1'000'000;
}

}  // namespace orv::test
