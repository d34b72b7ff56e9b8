#pragma once

#include "korvane-sim/sim_output.h"

#include <cstddef>
#include <cstdint>

namespace orv::test {

// The time stamps korvane-sim gives the datagrams of a capture: one every
// 1/rate seconds from its fixed start instant, kept to whole microseconds as
// a classic pcap file stores them. A live run that sets the bridge's clocks
// from these sees the same readings as a replay of that capture.
class CaptureTimeline {
public:
    explicit CaptureTimeline(double rate_hz, double start_seconds = sim::SIM_CAPTURE_START_SECONDS)
        : rate_hz_(rate_hz), start_seconds_(start_seconds)
    {
    }

    std::int64_t timestamp_ns(std::size_t index) const;
    // The monotonic and wall clock readings a replay sets for that datagram.
    double monotonic_seconds(std::size_t index) const;
    std::int64_t wall_ms(std::size_t index) const;

private:
    double rate_hz_;
    double start_seconds_;
};

}  // namespace orv::test
