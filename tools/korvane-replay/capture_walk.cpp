/*
 * Pulls steps from the reader until one carries no datagram; that step's error text, empty or not,
 * becomes the result.
 */
#include "korvane-replay/capture_walk.h"

#include <cstdint>
#include <optional>

namespace orv {

std::string for_each_captured_datagram(
    CaptureReader& reader, const std::function<void(const CapturedDatagram& datagram, double seconds)>& visit)
{
    std::optional<std::int64_t> first_timestamp_ns;
    while (true) {
        const CaptureReadStep step = reader.next();
        if (!step.datagram) {
            return step.error;
        }
        const CapturedDatagram& datagram = *step.datagram;
        // The first datagram sets the origin: it is visited at 0.0, and one stamped 1,500,000,000
        // ns later at 1.5.
        if (!first_timestamp_ns) {
            first_timestamp_ns = datagram.timestamp_ns;
        }
        visit(datagram, static_cast<double>(datagram.timestamp_ns - *first_timestamp_ns) / 1e9);
    }
}

}  // namespace orv
